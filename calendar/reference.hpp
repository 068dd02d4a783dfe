#pragma once
// The calendar engine's reference API: molad times in weekdays, hours and
// parts, the weekday of a year's 1 Tishri from its molad, and year shapes.
// Nothing in the format path calls these; the tests and the tools do, and the
// checks at the end tie them to the arithmetic the conversions use.
//
//   molad_time m{};
//   molad_of_month(304, 7, 0, m);   // Tishri 5784: {6, 11, 882}, Friday 11 h 882 p
//   new_year_weekday(m, 7);         // 7: Friday is barred, 1 Tishri is Saturday
//   year_shape s{};
//   year_shape_of(304, 7, s);       // year 5784: {383, 7, 0}, deficient leap year from Saturday
//   year_shape_of(304, 6, s);       // year 5783: {355, 2, 2}, complete common year from Monday
//
// Times are kept modulo one week as `molad_time`: 1080 parts make an hour and
// the day starts six hours before civil midnight, so hour 18 is noon. A day
// remainder of 0 is written as weekday 7.
#include <array>
#include <cstdint>

#include "calendar/calendar_types.hpp"
#include "calendar/hebrew_date.hpp"

namespace qorvelin {

// A moment within the week, or a span reduced modulo one week. A whole-day
// remainder of 0 is written as 7, so 7 is both Saturday and "no days".
struct molad_time {
  std::uint8_t weekday;  // [1, 7], 1 = Sunday
  std::uint8_t hours;    // [0, 23], counted from 6 p.m. of the civil day before
  std::int32_t parts;    // [0, 1079], 1080 parts to the hour
};

struct year_shape {
  std::int32_t length;            // 353..355 or 383..385
  std::uint8_t new_year_weekday;  // 2, 3, 5 or 7
  std::int32_t kind;              // the year type: 0 deficient, 1 regular, 2 complete
};

// Monday 5 h 204 p: the molad of Tishri of year 1.
inline constexpr molad_time epoch_molad{2, 5, 204};
// Spans, reduced modulo one week.
inline constexpr molad_time month_span{1, 12, 793};       // 29 d 12 h 793 p
inline constexpr molad_time common_year_span{4, 8, 876};  // 354 d 8 h 876 p, 12 months
inline constexpr molad_time leap_year_span{5, 21, 589};   // 383 d 21 h 589 p, 13 months
inline constexpr molad_time cycle_span{2, 16, 595};       // 6939 d 16 h 595 p, 235 months

// Leap-year flag by cycle position: the 3rd, 6th, 8th, 11th, 14th, 17th and
// 19th years have 13 months.
inline constexpr std::array<std::uint8_t, 19> cycle_leap_table{0, 0, 1, 0, 0, 1, 0, 1, 0, 0,
                                                               1, 0, 0, 1, 0, 0, 1, 0, 1};

// A moment of the week as a count of parts and back.
constexpr std::int32_t week_parts(const molad_time& t) {
  return (t.weekday % 7) * parts_per_day + t.hours * parts_per_hour + t.parts;  // [0, 181439]
}
constexpr molad_time molad_from_week_parts(std::int32_t v /* [0, 181439] */) {
  const std::int32_t days = v / parts_per_day;  // [0, 6]
  const std::int32_t in_day = v % parts_per_day;
  return molad_time{static_cast<std::uint8_t>(days == 0 ? 7 : days),
                    static_cast<std::uint8_t>(in_day / parts_per_hour), in_day % parts_per_hour};
}

// Sum of two moments or spans, modulo one week.
// With multiply_span and follows_leap_position, for the checks at the end of
// this header.
consteval molad_time add_molad(const molad_time& a, const molad_time& b) {
  return molad_from_week_parts((week_parts(a) + week_parts(b)) % parts_per_week);
}

// n times a span, modulo one week (n >= 0).
consteval molad_time multiply_span(const molad_time& span, std::uint32_t n) {
  const auto v = static_cast<std::uint64_t>(week_parts(span)) * n % parts_per_week;
  return molad_from_week_parts(static_cast<std::int32_t>(v));
}

// Position 0 follows position 18 of the previous cycle, always a leap year.
consteval bool follows_leap_position(std::uint32_t position /* [0, 18] */) {
  return position == 0 || cycle_leap_table[position - 1] != 0;
}

// The molad `months` mean months after Tishri of the year at `position`
// (0..18) of `cycle` (>= 0), that is epoch_molad plus
// 235 * cycle + (months before the position) + months mean months.
//   molad_of_month(0, 0, 1, m)   -> {3, 17, 997}, Heshvan of year 1
//   molad_of_month(1, 0, 0, m)   -> {4, 21, 799}, Tishri of year 20
constexpr molad_time& molad_of_month(std::int32_t cycle, std::uint8_t position, std::uint8_t months,
                                     molad_time& out) {
  const std::int64_t total =
      std::int64_t{235} * cycle + detail::cycle_positions[position].months + months;  // >= 0
  out = molad_from_week_parts(static_cast<std::int32_t>(
      (week_parts(epoch_molad) + total * mean_month_parts) % parts_per_week));
  return out;
}

// Weekday (2, 3, 5 or 7) of 1 Tishri of the year at `position` whose Tishri
// molad is `molad`.
//   {2, 16, 876} at position 8 (after a leap year) -> 3, rule 3
//   {3,  9, 368} at position 12 (common year)      -> 5, rule 2
constexpr std::uint8_t new_year_weekday(const molad_time& molad, std::uint8_t position) {
  const std::int32_t late = (molad.weekday - 1) * parts_per_day + molad.hours * parts_per_hour +
                            molad.parts +
                            detail::late_molad_hours * parts_per_hour;  // [6480, 187919]
  // Saturday at or after noon: the Sunday of the next week.
  const std::int32_t in_week = late >= parts_per_week ? late - parts_per_week : late;
  return static_cast<std::uint8_t>(
      1 + detail::new_year_offset(in_week,
                                  detail::rules_of_phase(detail::cycle_positions[position].phase)));
}

// Forward steps from weekday `from` to weekday `to` (both 1..7), [0, 6].
//   weekday_distance(7, 2) == 2, weekday_distance(2, 7) == 5
constexpr std::uint8_t weekday_distance(std::uint8_t from, std::uint8_t to) {
  return static_cast<std::uint8_t>((to + 7 - from) % 7);
}

// Length, new-year weekday and kind of the year at `position` (0..18) of
// `cycle` (>= 0).
constexpr year_shape& year_shape_of(std::int32_t cycle, std::uint8_t position, year_shape& out) {
  const detail::year_span year = detail::year_span_of(19 * cycle + position);
  out.length = year.length;
  out.new_year_weekday = static_cast<std::uint8_t>(year.first % 7 + 1);
  out.kind = detail::kind_of_length(year.length);
  return out;
}

// The phases agree with the leap-year table, cycle after cycle.
// Checked by a static_assert.
consteval bool phases_follow_the_cycle() {
  for (std::int32_t y = 0; y < 3 * 19; ++y) {
    const detail::year_months at = detail::months_before_year(y);
    const auto position = static_cast<std::uint32_t>(y % 19);
    if (detail::months_before_year(y + 1).before - at.before != 12 + cycle_leap_table[position] ||
        detail::rules_of_phase(at.phase).leap != cycle_leap_table[position] ||
        detail::rules_of_phase(at.phase).to_tuesday !=
            (follows_leap_position(position) ? detail::late_monday_threshold : 2 * parts_per_day)) {
      return false;
    }
  }
  return true;
}
static_assert(phases_follow_the_cycle());

// The spans are the mean month taken 1, 12, 13 and 235 times, and the
// conversions' constants agree with them.
static_assert(week_parts(month_span) == mean_month_parts % parts_per_week);
static_assert(week_parts(common_year_span) == week_parts(multiply_span(month_span, 12)));
static_assert(week_parts(leap_year_span) == week_parts(multiply_span(month_span, 13)));
static_assert(week_parts(cycle_span) == week_parts(multiply_span(month_span, 235)));
static_assert(week_parts(add_molad(common_year_span, month_span)) == week_parts(leap_year_span));
static_assert((epoch_molad.weekday - 1) * parts_per_day + epoch_molad.hours * parts_per_hour +
                  epoch_molad.parts ==
              detail::epoch_molad_in_week);
static_assert(detail::step_of_year(0).parts == week_parts(common_year_span) &&
              detail::step_of_year(1).parts == week_parts(leap_year_span) &&
              detail::step_of_year(0).weeks == 50 && detail::step_of_year(1).weeks == 54);

}  // namespace qorvelin
