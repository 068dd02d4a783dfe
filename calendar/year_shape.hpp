#pragma once
// Year shapes: a year's length, the weekday of its 1 Tishri and its kind,
// found from the new-year days of the year and of the year after it.
//
//   year_shape s{};
//   year_shape_of(304, 7, s);    // year 5784: {383, 7, 0}, deficient leap year from Saturday
//   year_shape_of(304, 6, s);    // year 5783: {355, 2, 2}, complete common year from Monday
//
// Kinds: 0 deficient (353 or 383 days: Kislev has 29), 1 regular (354 or
// 384), 2 complete (355 or 385: Heshvan has 30).
#include <cstdint>

#include "calendar/calendar_types.hpp"
#include "calendar/molad.hpp"
#include "calendar/variant.hpp"

namespace qorvelin {
inline namespace QORVELIN_VARIANT {
namespace detail {

// A year as the conversions need it: its first day and its length, found
// from its late molad and the next year's.
struct year_span {
  std::int64_t first;   // day number of 1 Tishri
  std::int32_t length;  // 353..355 or 383..385
};
constexpr year_span year_span_from(const late_molad& molad) {
  const std::int64_t first = new_year_day(molad);
  return year_span{first, static_cast<std::int32_t>(new_year_day(next_late_molad(molad)) - first)};
}
constexpr year_span year_span_of(std::int32_t year_index /* [0, 5 879 541] */) {
  return year_span_from(late_molad_of_year(year_index));
}

constexpr bool is_leap_length(std::int32_t length) {
  return length > 380;
}

}  // namespace detail

// Length, new-year weekday and kind of the year at `position` (0..18) of
// `cycle` (>= 0).
constexpr year_shape& year_shape_of(std::int32_t cycle, std::uint8_t position, year_shape& out) {
  const detail::year_span year =
      detail::year_span_from(detail::late_molad_at(static_cast<std::uint32_t>(cycle), position));
  out.length = year.length;
  out.new_year_weekday = static_cast<std::uint8_t>(year.first % 7 + 1);
  out.kind = year.length - (detail::is_leap_length(year.length) ? 383 : 353);
  return out;
}

}  // namespace QORVELIN_VARIANT
}  // namespace qorvelin
