#pragma once
// Placing text into fixed-width output fields: byte runs of a given width,
// never terminated, in which every place not taken by text holds a blank.
//
//   copy_to_field(t, 3, f, 6)    "abc   "       padded: text, then blanks
//   copy_to_field(t, 3, f, 2)    "ab"           cut to the field
//   copy_to_field(t, 3, f, ~3)   "abc\0"        terminated: room ~width = 3
//   justify_field(f, 10, 'r')    "  ab cd   " -> "     ab cd"
//
// The module links no C runtime; the byte work is inline (render/byte_runs).
#include <cstdint>

#include "render/byte_runs.hpp"

namespace qorvelin {

// Copies up to `length` bytes of `source` into the field at `destination` and
// returns the number copied.
// - width >= 0 (padded): the field is `width` bytes, text first, blanks after.
// - width < 0 (terminated): room for ~width bytes of text, then a zero byte
//   and no blanks; the destination must hold -width bytes.
// A null source copies nothing (padded: all blanks; terminated: one zero).
// Overlapping ranges are copied as a move.
constexpr std::int32_t copy_to_field(const std::uint8_t* source, std::int32_t length,
                                     std::uint8_t* destination, std::int32_t width) {
  const bool terminated = width < 0;
  if (terminated) width = ~width;  // [0, 2^31 - 1]
  std::int32_t n = 0;
  if (source != nullptr) {
    n = length < width ? length : width;
    if (n < 0) n = 0;
    detail::move_bytes(destination, source, n);
  }
  if (terminated) {
    destination[n] = 0;
  } else {
    detail::fill_blanks(destination + n, width - n);
  }
  return n;
}

namespace detail {
// One past the last non-blank byte of field[first, width), where field[first]
// is not a blank. Eight bytes at a time from the end: the blanks before the
// text are many and of every count, and a byte loop mispredicts on them.
constexpr std::int32_t text_end(const std::uint8_t* field, std::int32_t first, std::int32_t width) {
  std::int32_t end = width;
  if (!std::is_constant_evaluated()) {
    constexpr std::uint64_t blanks = 0x2020202020202020;
    while (end - first >= 8) {
      std::uint64_t word;
      __builtin_memcpy(&word, field + end - 8, sizeof word);
      // Little-endian: the last byte of the run is the most significant.
      const std::uint64_t differs = word ^ blanks;
      if (differs != 0) return end - __builtin_clzll(differs) / 8;
      end -= 8;
    }
  }
  while (field[end - 1] == 0x20) --end;
  return end;
}
}  // namespace detail

// Moves the text of a field (first to last non-blank byte, inner blanks
// included) to the start (L, l), the middle (C, c; an odd blank goes to the
// end) or the end (R, r) of the field and blanks the places it left. Any other
// mode leaves the field as it is. Where wanted, *length_out receives the text's
// length and *start_out its offset after the move; both are 0 for an all-blank
// field or a width of 0, which are left untouched.
constexpr void justify_field(std::uint8_t* field, std::int32_t width, char mode,
                             std::int32_t* length_out, std::int32_t* start_out) {
  std::int32_t first = 0;  // [0, width]
  while (first < width && field[first] == 0x20) ++first;
  std::int32_t length = 0;
  std::int32_t start = 0;
  if (first < width) {
    const std::int32_t end = detail::text_end(field, first, width);  // (first, width]
    length = end - first;
    const std::int32_t to_end = width - first;  // bytes from the text to the field's end
    std::int32_t shift = 0;                     // [-first, width - end]
    switch (mode) {
      case 'L':
      case 'l':
        shift = to_end - width;
        break;
      case 'R':
      case 'r':
        shift = to_end - length;
        break;
      case 'C':
      case 'c':
        shift = to_end - (width + length + 1) / 2;
        break;
      default:
        break;
    }
    if (shift != 0) {
      detail::move_bytes(field + first + shift, field + first, length);
      // The places the text left: before its new start or after its new end.
      if (shift > 0) {
        detail::fill_blanks(field + first, shift);
      } else {
        detail::fill_blanks(field + end + shift, -shift);
      }
    }
    start = first + shift;
  }
  if (length_out != nullptr) *length_out = length;
  if (start_out != nullptr) *start_out = start;
}

// Sets `count` bytes from `destination` on to `value`.
inline void fill_bytes(void* destination, std::uint8_t value, std::uint64_t count) {
  auto* const bytes = static_cast<std::uint8_t*>(destination);
  for (std::uint64_t i = 0; i < count; ++i) bytes[i] = value;
}

}  // namespace qorvelin
