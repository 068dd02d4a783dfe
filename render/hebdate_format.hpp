#pragma once
// HEBDATE: a host day count (days since 1 January 1960, a double) written as
// a date of the fixed Hebrew calendar in Windows-1255 Hebrew letters,
// right-justified in a field of `width` bytes.
//
//   value 22177 (Saturday 19 September 2020, 1 Tishri 5781)
//   width 24: "     שבת א' תשרי ה'תשפ"א"   weekday, day, month name, full year
//   width 14: " א' תשרי תשפ"א"             day, month name, year without thousands
//   width  9: "א'/א'/פ"א"                  day/month numeral/year tail
//
// The format routine, in order:
//   1. with bit 0 of `flags`: width 1..24 and decimals 0, else a refusal code
//      and nothing written (a width below 1 is refused even without it);
//   2. the host's current encoding must be able to show Hebrew, else the
//      field becomes asterisks (status 0);
//   3. `output_length` = `width`; a NaN, an infinity or a value outside
//      [-138061, 6589336) gives asterisks (status 0);
//   4. an 8-byte block from the host takes the converted hebrew_date, all
//      eight bytes: weekday, day, month, a zero, the year little-endian;
//   5. a 14-byte numeral_scratch takes the numerals while the layout for the
//      width (0 below 14, 1 for 14..16, 2 from 17) is written right-justified
//      into `output`, exactly `width` bytes;
//   6. the scratch goes back, then the date block. A missing block gives
//      asterisks and 0x80000803.
// The routine is a template over the host's services so that this layer does
// not depend on how the module reaches its host.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "calendar/hebrew_date.hpp"
#include "render/field_utilities.hpp"
#include "render/format_request.hpp"
#include "render/hebdate_layouts.hpp"
#include "render/hebrew_numerals.hpp"
#include "render/host_days.hpp"

namespace qorvelin {

// The value test on the double: whole and fractional values from the first
// shown day up to, not including, the day after the last.
inline constexpr double first_accepted_value = static_cast<double>(first_shown_host_day);
inline constexpr double first_refused_value = static_cast<double>(last_shown_host_day + 1);
static_assert(first_accepted_value == -138061.0 && first_refused_value == 6589336.0);
inline constexpr std::uint64_t date_block_size = 8;
inline constexpr std::uint64_t numeral_block_size = 14;
inline constexpr std::uint8_t unshowable_fill = '*';

// What the routine needs from its host: the encoding answer and scratch memory.
template <class host_type>
concept format_host = requires(const host_type& host, void* block) {
  { host.encoding_shows_hebrew() } -> std::same_as<bool>;
  { host.allocate_scratch(std::uint64_t{}) } -> std::same_as<void*>;
  host.release_scratch(block);
};

// True for the values the format can show: a NaN compares false, and the
// infinities fall outside the bounds.
constexpr bool hebdate_value_accepted(double value) {
  return value >= first_accepted_value && value < first_refused_value;
}

constexpr std::int32_t hebdate_layout_for(std::int32_t width) {
  return width < 14 ? 0 : (width < 17 ? 1 : 2);
}

// The refusal code for the request's width and decimals, or status_done. The
// bounds are tested only when the request asks for validation, but a width
// below 1 is always refused: the fills would be given a negative count.
constexpr std::uint32_t hebdate_request_refusal(const format_request& request) {
  const std::int32_t width = request.width;
  if ((request.flags & request_validate) != 0) {
    if (width < 1) return status_width_below_one;
    if (width > hebdate_max_width) return status_width_above_max;
    if (request.decimals < 0) return status_decimals_below_zero;
    if (request.decimals > 0) return status_decimals_above_zero;
  } else if (width < 1) {
    return status_width_below_one;
  }
  return status_done;
}

// The field of a date that cannot be shown.
inline void fill_unshowable(format_request& request) {
  fill_bytes(request.output, unshowable_fill, static_cast<std::uint64_t>(request.width));
}

template <format_host host_type>
std::uint32_t hebdate_format_with(format_request& request, const host_type& host) {
  if (const std::uint32_t refusal = hebdate_request_refusal(request); refusal != status_done)
    return refusal;
  const std::int32_t width = request.width;
  if (!host.encoding_shows_hebrew()) {
    fill_unshowable(request);
    request.output_length = width;
    return status_done;
  }
  request.output_length = width;
  const double value = *request.value;
  if (!hebdate_value_accepted(value)) {
    fill_unshowable(request);
    return status_done;
  }
  // Converted before the host is asked for the block: the conversion's long
  // chain of dependent steps then runs while the host call does its work.
  hebrew_date date{};
  hebrew_date_from_day_number(day_number_of_host_day(static_cast<host_day>(value)), date);

  void* const date_block = host.allocate_scratch(date_block_size);
  if (date_block == nullptr) {
    fill_unshowable(request);
    return status_no_scratch_memory;
  }
  // The block is raw host memory with whatever alignment the host gives, so
  // the record is copied in rather than built in place through a cast; the
  // composition reads the same record from the local copy. Field by field:
  // one 8-byte read of the record just written in narrower pieces waits for
  // those stores.
  //   plain: std::memcpy(date_block, &date, sizeof date)   (format_bench: format_routine_table)
  auto* const block = static_cast<std::uint8_t*>(date_block);
  block[offsetof(hebrew_date, weekday)] = date.weekday;
  block[offsetof(hebrew_date, day)] = date.day;
  block[offsetof(hebrew_date, month)] = date.month;
  block[offsetof(hebrew_date, reserved)] = date.reserved;
  std::memcpy(block + offsetof(hebrew_date, year), &date.year, sizeof date.year);

  void* const numeral_block = host.allocate_scratch(numeral_block_size);
  if (numeral_block == nullptr) {
    host.release_scratch(date_block);
    fill_unshowable(request);
    return status_no_scratch_memory;
  }
  // numeral_scratch is a struct of byte arrays, alignment 1: any block serves.
  compose_hebdate_field(date, reinterpret_cast<std::uint8_t*>(request.output), width,
                        hebdate_layout_for(width), *static_cast<numeral_scratch*>(numeral_block));
  host.release_scratch(numeral_block);
  host.release_scratch(date_block);
  return status_done;
}

}  // namespace qorvelin
