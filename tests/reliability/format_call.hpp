/*
 * Makes one format call in isolation and turns its effects into a value that tests can compare.
 * The request points into the middle of a buffer prefilled with guard bytes; after the call, the
 * status, length, field and guard check are copied out, so the outcome outlives the buffer.
 */
#pragma once
// One call of a format routine into a buffer with guard bytes on both sides.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "render/format_request.hpp"

namespace qorvelin::test {

inline constexpr std::size_t guard_size = 16;
inline constexpr unsigned char guard_byte = 0xA5;
// Set before the call; finding it afterwards shows that the routine left the output length alone.
inline constexpr std::int32_t untouched_length = -7;

struct format_outcome {
  std::uint32_t status = 0;
  std::int32_t output_length = 0;
  std::string field;  // the `width` bytes of the output (none for a width below 1)
  bool guards_intact = false;
  bool operator==(const format_outcome&) const = default;
};

struct format_call {
  double value;
  std::int32_t width;
  std::uint8_t flags = 0;
  std::int32_t decimals = 0;
};

inline format_outcome call_format(format_routine routine, const format_call& call) {
  // Width 24 gives 56 bytes with the field at 16 to 39; a width below 1 leaves the two guards
  // adjacent, so a write into either shows.
  const std::size_t room = call.width > 0 ? static_cast<std::size_t>(call.width) : 0;
  std::vector<unsigned char> buffer(room + 2 * guard_size, guard_byte);
  double value = call.value;
  format_request request{};
  request.width = call.width;
  request.decimals = call.decimals;
  request.value = &value;
  request.output = reinterpret_cast<char*>(buffer.data() + guard_size);
  request.output_length = untouched_length;
  request.flags = call.flags;
  format_outcome outcome;
  outcome.status = routine(&request);
  outcome.output_length = request.output_length;
  outcome.field.assign(reinterpret_cast<const char*>(buffer.data() + guard_size), room);
  outcome.guards_intact = true;
  for (std::size_t i = 0; i < guard_size; ++i) {
    if (buffer[i] != guard_byte || buffer[guard_size + room + i] != guard_byte) {
      outcome.guards_intact = false;
    }
  }
  return outcome;
}

inline std::string asterisks(std::int32_t width) {
  // The width must not be negative, since the cast would turn it into a huge length.
  return std::string(static_cast<std::size_t>(width), '*');
}

}  // namespace qorvelin::test
