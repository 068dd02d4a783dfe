#pragma once
// The record a host fills for every value it formats, and the status codes
// the format routine answers with.
#include <cstdint>

#include "calendar/record_layout.hpp"

namespace qorvelin {

// Filled by the host for every value; the routine reads and writes only the
// named fields.
struct format_request {
  std::int32_t width;     // field width in bytes
  std::int32_t decimals;  // must be 0 when validation is asked for
  const double* value;    // host day count
  std::uint8_t reserved_16[8];
  char* output;  // `width` bytes, never terminated
  std::uint8_t reserved_32[4];
  std::int32_t output_length;  // written: bytes produced
  std::uint8_t reserved_40[16];
  std::uint8_t flags;  // bit 0: validate width and decimals
  std::uint8_t reserved_57[7];
};
QORVELIN_RECORD_SIZE(format_request, 64);
QORVELIN_FIELD_AT(format_request, width, 0);
QORVELIN_FIELD_AT(format_request, decimals, 4);
QORVELIN_FIELD_AT(format_request, value, 8);
QORVELIN_FIELD_AT(format_request, output, 24);
QORVELIN_FIELD_AT(format_request, output_length, 36);
QORVELIN_FIELD_AT(format_request, flags, 56);

using format_routine = std::uint32_t (*)(format_request*);

inline constexpr std::uint32_t status_done = 0;
inline constexpr std::uint32_t status_width_below_one = 0x80002027;
inline constexpr std::uint32_t status_width_above_max = 0x80002028;
inline constexpr std::uint32_t status_decimals_below_zero = 0x80002029;
inline constexpr std::uint32_t status_decimals_above_zero = 0x8000202A;
inline constexpr std::uint32_t status_no_scratch_memory = 0x80000803;

inline constexpr std::uint8_t request_validate = 0x01;  // in `flags`
inline constexpr std::int32_t hebdate_max_width = 24;

}  // namespace qorvelin
