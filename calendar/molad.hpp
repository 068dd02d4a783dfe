#pragma once
// Molad arithmetic: the mean new moon of any month, and the weekday on which
// the four postponement rules put 1 Tishri.
//
// Times are kept modulo one week as `molad_time` (weekday, hours, parts);
// 1080 parts make an hour and the day starts six hours before civil midnight,
// so hour 18 is noon. A day remainder of 0 is written as weekday 7.
//
//   molad_time m{};
//   molad_of_month(304, 7, 0, m);   // Tishri 5784: {6, 11, 882}, Friday 11 h 882 p
//   new_year_weekday(m, 7);         // 7: Friday is barred, 1 Tishri is Saturday
//
// Inside, a moment of the week is handled as one count of parts,
// [0, 181439]; every function here returns exactly what adding the spans one
// by one would, without forming day counts that could overflow.
#include <array>
#include <cstdint>

#include "calendar/calendar_types.hpp"
#include "calendar/variant.hpp"

namespace qorvelin {
inline namespace QORVELIN_VARIANT {

inline constexpr std::int32_t parts_per_hour = 1080;
inline constexpr std::int32_t parts_per_day = 24 * parts_per_hour;  // 25920
inline constexpr std::int32_t parts_per_week = 7 * parts_per_day;   // 181440

// Monday 5 h 204 p: the molad of Tishri of year 1.
inline constexpr molad_time epoch_molad{2, 5, 204};
// Spans, reduced modulo one week.
inline constexpr molad_time month_span{1, 12, 793};       // 29 d 12 h 793 p
inline constexpr molad_time common_year_span{4, 8, 876};  // 354 d 8 h 876 p, 12 months
inline constexpr molad_time leap_year_span{5, 21, 589};   // 383 d 21 h 589 p, 13 months
inline constexpr molad_time cycle_span{2, 16, 595};       // 6939 d 16 h 595 p, 235 months

// Leap-year flag by position in the 19-year cycle: the 3rd, 6th, 8th, 11th,
// 14th, 17th and 19th years have 13 months. Year Y is at cycle (Y - 1) / 19,
// position (Y - 1) % 19.
inline constexpr std::array<std::uint8_t, 19> cycle_leap_table{0, 0, 1, 0, 0, 1, 0, 1, 0, 0,
                                                               1, 0, 0, 1, 0, 0, 1, 0, 1};

// The whole mean month, 29 d 12 h 793 p, from which the spans above follow.
inline constexpr std::int32_t mean_month_parts = 29 * parts_per_day + 12 * parts_per_hour + 793;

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
constexpr molad_time add_molad(const molad_time& a, const molad_time& b) {
  return molad_from_week_parts((week_parts(a) + week_parts(b)) % parts_per_week);
}

// n times a span, modulo one week (n >= 0).
constexpr molad_time multiply_span(const molad_time& span, std::uint32_t n) {
  const auto v = static_cast<std::uint64_t>(week_parts(span)) * n % parts_per_week;
  return molad_from_week_parts(static_cast<std::int32_t>(v));
}

constexpr bool is_leap_position(std::uint32_t position /* [0, 18] */) {
  return cycle_leap_table[position] != 0;
}
// Position 0 follows position 18 of the previous cycle, always a leap year.
constexpr bool follows_leap_position(std::uint32_t position /* [0, 18] */) {
  return position == 0 || cycle_leap_table[position - 1] != 0;
}

namespace detail {

// Mean months from Tishri of position 0 to Tishri of each position, 0..19.
constexpr std::array<std::int32_t, 20> make_months_before_position() {
  std::array<std::int32_t, 20> months{};
  for (std::uint32_t n = 0; n < 19; ++n) months[n + 1] = months[n] + 12 + cycle_leap_table[n];
  return months;
}
inline constexpr std::array<std::int32_t, 20> months_before_position =
    make_months_before_position();

// The year sum of each position as week parts: the molad of position n is
// this much after the molad of position 0.
constexpr std::array<std::int32_t, 19> make_year_sum_week_parts() {
  std::array<std::int32_t, 19> sums{};
  for (std::size_t n = 0; n < 19; ++n) {
    sums[n] = static_cast<std::int32_t>(static_cast<std::int64_t>(months_before_position[n]) *
                                        mean_month_parts % parts_per_week);
  }
  return sums;
}
inline constexpr std::array<std::int32_t, 19> year_sum_week_parts = make_year_sum_week_parts();

// Week parts of the molad of Tishri, position 0 of a cycle. Any cycle >= 0.
constexpr std::int32_t cycle_molad_week_parts(std::int32_t cycle) {
  const auto c = static_cast<std::uint64_t>(static_cast<std::uint32_t>(cycle));
  const std::uint64_t v = static_cast<std::uint64_t>(week_parts(epoch_molad)) +
                          c * static_cast<std::uint64_t>(week_parts(cycle_span));
  return static_cast<std::int32_t>(v % parts_per_week);  // [0, 181439]
}

inline constexpr std::int32_t new_year_tuesday_threshold = 9 * parts_per_hour + 204;  // 9924
inline constexpr std::int32_t new_year_monday_threshold = 15 * parts_per_hour + 589;  // 16789
inline constexpr std::int32_t new_year_noon_threshold = 18 * parts_per_hour;          // 19440

// Days from the molad's weekday to 1 Tishri, [0, 2], by the four rules:
//  1. the molad falls on Sunday, Wednesday or Friday: the next day;
//  2. Tuesday at or after 9 h 204 p in a common year: Thursday;
//  3. Monday at or after 15 h 589 p in a year after a leap year: Tuesday;
//  4. at or after 18 h (noon): the next day, and one more if that is barred.
// Where rule 4 overlaps rule 2 or 3 it gives the same day, so the order
// among them does not matter once rule 1 is out of the way.
constexpr std::int32_t postponement_days(std::uint32_t weekday /* [1, 7] */,
                                         std::int32_t day_parts /* [0, 25919] */, bool common,
                                         bool follows_leap) {
  // Written without branches, as sums of 0/1 flags: which rule applies
  // changes from year to year and would defeat branch prediction.
  const std::int32_t barred = (0x52 >> weekday) & 1;  // bits 1, 4, 6: Sunday, Wednesday, Friday
  const std::int32_t after_noon = day_parts >= new_year_noon_threshold;
  const std::int32_t monday = weekday == 2;
  const std::int32_t tuesday_rule = static_cast<std::int32_t>(common) & (weekday == 3) &
                                    (day_parts >= new_year_tuesday_threshold);
  const std::int32_t monday_rule =
      static_cast<std::int32_t>(follows_leap) & monday & (day_parts >= new_year_monday_threshold);
  // Two days: rule 2, or rule 4 from Tuesday, Thursday or Saturday; one day:
  // rule 1, rule 3, or rule 4 from Monday. They exclude each other.
  const std::int32_t two_days = (1 - barred) & (tuesday_rule | (after_noon & (1 - monday)));
  const std::int32_t one_day = barred | monday_rule | (after_noon & monday);
  return 2 * two_days + one_day;
}

}  // namespace detail

// The molad `months` mean months after Tishri of the year at `position`
// (0..18) of `cycle` (>= 0), that is epoch_molad plus
// 235 * cycle + (months before the position) + months mean months.
//   molad_of_month(0, 0, 1, m)   -> {3, 17, 997}, Heshvan of year 1
//   molad_of_month(1, 0, 0, m)   -> {4, 21, 799}, Tishri of year 20
constexpr molad_time& molad_of_month(std::int32_t cycle, std::uint8_t position, std::uint8_t months,
                                     molad_time& out) {
  const std::int32_t v = detail::cycle_molad_week_parts(cycle) +
                         detail::year_sum_week_parts[position] +
                         months * week_parts(month_span);  // < 10.5 million
  out = molad_from_week_parts(v % parts_per_week);
  return out;
}

// Weekday (2, 3, 5 or 7) of 1 Tishri of the year at `position` whose Tishri
// molad is `molad`.
//   {2, 16, 876} at position 8 (after a leap year) -> 3, rule 3
//   {3,  9, 368} at position 12 (common year)      -> 5, rule 2
constexpr std::uint8_t new_year_weekday(const molad_time& molad, std::uint8_t position) {
  const std::int32_t delay =
      detail::postponement_days(molad.weekday, molad.hours * parts_per_hour + molad.parts,
                                !is_leap_position(position), follows_leap_position(position));
  const std::int32_t weekday = molad.weekday + delay;  // [1, 9]
  return static_cast<std::uint8_t>(weekday > 7 ? weekday - 7 : weekday);
}

// Forward steps from weekday `from` to weekday `to` (both 1..7), [0, 6].
//   weekday_distance(7, 2) == 2, weekday_distance(2, 7) == 5
constexpr std::uint8_t weekday_distance(std::uint8_t from, std::uint8_t to) {
  return static_cast<std::uint8_t>((to + 7 - from) % 7);
}

namespace detail {

// The year with index `year_index` (the year number minus 1) begins at the
// Tishri molad (235 year_index + 1) / 19 mean months after that of year 1:
// twelve months a year, and the seven leap months of each 19 years spread as
// evenly as they go. The remainder of that division tells the leap pattern:
// the year has 13 months when it is 12 or more, and follows a 13-month year
// when it is below 7.
struct year_months {
  std::int32_t before;  // [0, 72 710 337] mean months before the year's Tishri molad
  std::int32_t phase;   // [0, 18] (235 year_index + 1) % 19
};
constexpr year_months months_before_year(std::int32_t year_index /* [0, 5 879 542] */) {
  const std::int32_t q = 235 * year_index + 1;  // [1, 1 381 692 371]
  return year_months{q / 19, q % 19};
}
constexpr bool is_leap_phase(std::int32_t phase) {
  return phase >= 12;
}
constexpr bool follows_leap_phase(std::int32_t phase) {
  return phase < 7;
}

// The postponement rules as thresholds. Take the molad six hours late, so that
// one at or after noon counts on the next day (rule 4), and measure it in
// parts from the start of the Sunday of its week: `late`, [0, 181439]. Then
// 1 Tishri is on Monday up to the Monday rule's threshold (Sunday is barred,
// rule 1), on Tuesday up to the Tuesday rule's, on Thursday (Wednesday is
// barred) up to Friday, and on Saturday (Friday is barred) from then on.
// Without the leap pattern that arms a rule, its threshold is the start of
// the next day. The Monday rule (15 h 589 p, six hours late 21 h 589 p) only
// follows a 13-month year, the Tuesday rule (9 h 204 p, late 15 h 204 p) only
// holds in a 12-month year.
inline constexpr std::int32_t late_molad_hours = 6;
inline constexpr std::int32_t tuesday_from_late =
    parts_per_day + new_year_monday_threshold + late_molad_hours * parts_per_hour;  // 49189
inline constexpr std::int32_t thursday_from_late =
    2 * parts_per_day + new_year_tuesday_threshold + late_molad_hours * parts_per_hour;  // 68244
inline constexpr std::int32_t saturday_from_late = 5 * parts_per_day;                    // 129600

// Days from the Sunday of the late molad's week to 1 Tishri: 1, 2, 4 or 6.
// Written as sums of 0/1 flags: the leap pattern changes from year to year and
// would defeat branch prediction.
constexpr std::int32_t new_year_offset(std::int32_t late /* [0, 181439] */, bool common,
                                       bool follows_leap) {
  const std::int32_t to_tuesday = 2 * parts_per_day - static_cast<std::int32_t>(follows_leap) *
                                                          (2 * parts_per_day - tuesday_from_late);
  const std::int32_t to_thursday = 3 * parts_per_day - static_cast<std::int32_t>(common) *
                                                           (3 * parts_per_day - thursday_from_late);
  return 1 + (late >= to_tuesday) + 2 * (late >= to_thursday) + 2 * (late >= saturday_from_late);
}

// Parts from the start of day number 0, a Sunday, to the molad of Tishri of
// year 1 taken six hours late: a day, then 5 h 204 p, then 6 h.
inline constexpr std::int32_t late_epoch_parts =
    parts_per_day + epoch_molad.hours * parts_per_hour + epoch_molad.parts +
    late_molad_hours * parts_per_hour;  // 38004

// Day number of 1 Tishri of the year with index `year_index`. The year after
// the last whose days are all day numbers still has one (beyond 2^31 - 1).
constexpr std::int64_t new_year_day_number(std::int32_t year_index /* [0, 5 879 542] */) {
  const year_months months = months_before_year(year_index);
  const std::int64_t late =
      late_epoch_parts + std::int64_t{mean_month_parts} * months.before;  // [38004, 5.6e13]
  const std::int64_t week = late / parts_per_week;
  const auto in_week = static_cast<std::int32_t>(late - week * parts_per_week);  // [0, 181439]
  return 7 * week +
         new_year_offset(in_week, !is_leap_phase(months.phase), follows_leap_phase(months.phase));
}

}  // namespace detail

// The month count by year agrees with the leap-year table, cycle after cycle,
// and year 1 begins on day number 1.
constexpr bool months_before_year_follow_the_cycle() {
  for (std::int32_t y = 0; y < 3 * 19; ++y) {
    const detail::year_months at = detail::months_before_year(y);
    const auto position = static_cast<std::uint32_t>(y % 19);
    if (detail::months_before_year(y + 1).before - at.before != 12 + cycle_leap_table[position] ||
        detail::is_leap_phase(at.phase) != is_leap_position(position) ||
        detail::follows_leap_phase(at.phase) != follows_leap_position(position)) {
      return false;
    }
  }
  return true;
}
static_assert(months_before_year_follow_the_cycle());
static_assert(detail::new_year_day_number(0) == 1);

// The spans are the mean month taken 1, 12, 13 and 235 times: the cycle's
// nineteen years add up to 235 months, and a leap year is a common year and
// one month more.
static_assert(week_parts(month_span) == mean_month_parts % parts_per_week);
static_assert(week_parts(common_year_span) == week_parts(multiply_span(month_span, 12)));
static_assert(week_parts(leap_year_span) == week_parts(multiply_span(month_span, 13)));
static_assert(week_parts(cycle_span) == week_parts(multiply_span(month_span, 235)));
static_assert(detail::months_before_position[19] == 235);
static_assert(week_parts(add_molad(common_year_span, month_span)) == week_parts(leap_year_span));

}  // namespace QORVELIN_VARIANT
}  // namespace qorvelin
