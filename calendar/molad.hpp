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
// Inside, a molad is a count of mean months times the mean month in parts,
// which 64 bits hold for every year a day number reaches; a moment of the
// week is one count of parts, [0, 181439]. The same arithmetic gives any
// year's Tishri molad six hours late as a week and a place in it
// (detail::late_molad), and from that the day number of its 1 Tishri by the
// postponement thresholds (detail::new_year_day), from which
// calendar/year_shape.hpp derives the kinds of year the conversions use.
#include <array>
#include <cstdint>
#include <type_traits>

#include "calendar/calendar_types.hpp"

namespace qorvelin {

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

// Position 0 follows position 18 of the previous cycle, always a leap year.
constexpr bool follows_leap_position(std::uint32_t position /* [0, 18] */) {
  return position == 0 || cycle_leap_table[position - 1] != 0;
}

namespace detail {

inline constexpr std::int32_t new_year_tuesday_threshold = 9 * parts_per_hour + 204;  // 9924
inline constexpr std::int32_t new_year_monday_threshold = 15 * parts_per_hour + 589;  // 16789

// The year with index `year_index` (the year number minus 1) begins at the
// Tishri molad (235 year_index + 1) / 19 mean months after that of year 1:
// twelve months a year, and the seven leap months of each 19 years spread as
// evenly as they go. The remainder of that division tells the leap pattern:
// the year has 13 months when it is 12 or more, and follows a 13-month year
// when it is below 7. Each year's phase is 7 more than the year before's,
// modulo 19.
struct year_months {
  std::int32_t before;           // [0, 72 720 651] mean months before the year's Tishri molad
  std::int32_t phase;            // [0, 18] (235 year_index + 1) % 19
  std::uint32_t phase_fraction;  // phase / 19 as a 32-bit binary fraction, a little high
};
// q / 19 for q = 235 year_index + 1 < 2^31 by one 64-bit multiplication: the
// scale ceil(2^37 / 19) is high by 17 / 19 in 2^37, which keeps q times it
// below the next multiple of 2^37 (the loop below checks the worst q of each
// phase). The product's low 37 bits are then phase times the scale, plus less
// than a fifth of the scale: their top 32 bits reach phase_fraction_of(p)
// exactly when the phase reaches p. gcc makes q / 19 a 128-bit
// multiplication and a shift.
//   plain: before = q / 19, phase = q % 19
inline constexpr std::int32_t month_count_shift = 37;
inline constexpr std::uint64_t month_count_scale =
    ((std::uint64_t{1} << month_count_shift) + 18) / 19;
constexpr year_months months_before_year(std::int32_t year_index /* [0, 5 879 542] */) {
  const std::uint64_t product = static_cast<std::uint32_t>(year_index) * (235 * month_count_scale) +
                                month_count_scale;  // q times the scale, < 2^64
  const auto before = static_cast<std::int32_t>(product >> month_count_shift);
  return year_months{before, 235 * year_index + 1 - 19 * before,
                     static_cast<std::uint32_t>(product >> (month_count_shift - 32))};
}
constexpr std::uint32_t phase_fraction_of(std::int32_t phase /* [0, 18] */) {
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(phase) * month_count_scale >>
                                    (month_count_shift - 32));
}
// The largest q of each phase below the greatest year index's.
constexpr bool month_count_scale_holds() {
  constexpr std::uint64_t last_q = 235 * std::uint64_t{5879542} + 1;
  for (std::uint64_t phase = 0; phase < 19; ++phase) {
    const std::uint64_t q = last_q - (last_q % 19 + 19 - phase) % 19;
    const std::uint64_t product = q * month_count_scale;
    const std::uint64_t low = product & ((std::uint64_t{1} << month_count_shift) - 1);
    if (product / q != month_count_scale || product >> month_count_shift != q / 19 ||
        low / month_count_scale != phase || low % month_count_scale >= month_count_scale / 5) {
      return false;
    }
  }
  return true;
}
static_assert(month_count_scale_holds());

// The four postponement rules as three thresholds. Take the molad six hours
// late, so that one at or after noon counts on the next day (rule 4), and
// measure it in parts from the start of the Sunday of its week: `late`,
// [0, 181439]. Then 1 Tishri is on Monday up to the Monday rule's threshold
// (Sunday is barred, rule 1), on Tuesday up to the Tuesday rule's, on
// Thursday (Wednesday is barred) up to Friday, and on Saturday (Friday is
// barred) from then on. The Monday rule (rule 3: 15 h 589 p, late 21 h 589 p)
// holds only after a 13-month year, the Tuesday rule (rule 2: 9 h 204 p, late
// 15 h 204 p) only in a 12-month year; without its rule, a threshold is the
// start of the next day.
inline constexpr std::int32_t late_molad_hours = 6;
inline constexpr std::int32_t late_monday_threshold =
    parts_per_day + new_year_monday_threshold + late_molad_hours * parts_per_hour;  // 49189
inline constexpr std::int32_t late_tuesday_threshold =
    2 * parts_per_day + new_year_tuesday_threshold + late_molad_hours * parts_per_hour;  // 68244
inline constexpr std::int32_t late_friday = 5 * parts_per_day;                           // 129600

// What the phase of a year decides: its months and its predecessor's, and
// its two thresholds.
struct phase_rules {
  std::int32_t to_tuesday;    // 49189 after a 13-month year, else 51840
  std::int32_t to_thursday;   // 68244 in a 12-month year, else 77760
  std::int32_t leap;          // 1 for a year of 13 months, else 0
  std::int32_t follows_leap;  // 1 when the year before has 13 months, else 0
};
constexpr phase_rules make_phase_rules(std::int32_t phase /* [0, 18] */) {
  const bool leap = phase >= 12;
  const bool follows_leap = phase < 7;
  return phase_rules{follows_leap ? late_monday_threshold : 2 * parts_per_day,
                     leap ? 3 * parts_per_day : late_tuesday_threshold, leap ? 1 : 0,
                     follows_leap ? 1 : 0};
}
// By phase, so that the year's pattern is one lookup: a select on it would be
// a branch that mispredicts, as the pattern changes from year to year. 304 bytes.
constexpr std::array<phase_rules, 19> make_phase_rules_table() {
  std::array<phase_rules, 19> table{};
  for (std::int32_t phase = 0; phase < 19; ++phase) {
    table[static_cast<std::size_t>(phase)] = make_phase_rules(phase);
  }
  return table;
}
inline constexpr std::array<phase_rules, 19> phase_rules_table = make_phase_rules_table();
static_assert(sizeof(phase_rules_table) == 304);
constexpr const phase_rules& rules_of_phase(std::int32_t phase /* [0, 18] */) {
  return phase_rules_table[static_cast<std::size_t>(phase)];
}

// 1 when `late` is at or after `threshold`, else 0, both in [0, 2^31): the
// sign of threshold - 1 - late. Written as a comparison, gcc 12 chains the
// three tests below into branches (each implies the one before), which
// mispredict: the molad's place in the week is as good as random.
constexpr std::int32_t at_or_after(std::int32_t late, std::int32_t threshold) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(threshold - 1 - late) >> 31);
}

// `if_at_or_after` when `value` is at or after `threshold`, else
// `if_before`, by a compare and a conditional move. The conversion's selects
// (the kind of year, the month) lie on its longest chain and go either way
// about as often; gcc 12 makes the plain select a branch, which mispredicts,
// and a mask or a read indexed by the test's result takes three to five steps
// more (calendar_bench: for the kind, 0.3-0.9 ns a date less than the indexed
// read when each waits for the one before; for the month, 0.7-1.6 ns less
// than the mask in independent calls).
//   plain: value >= threshold ? if_at_or_after : if_before
constexpr std::uint32_t select_at_or_after(std::int32_t value, std::int32_t threshold,
                                           std::uint32_t if_at_or_after, std::uint32_t if_before) {
#if defined(__x86_64__)
  if (std::is_constant_evaluated()) return value >= threshold ? if_at_or_after : if_before;
  std::uint32_t result = if_before;
  asm("cmpl %[threshold], %[value]\n\tcmovgel %[after], %[result]"
      : [result] "+r"(result)
      : [value] "r"(value), [threshold] "rm"(threshold), [after] "rm"(if_at_or_after)
      : "cc");
  return result;
#else
  return value >= threshold ? if_at_or_after : if_before;
#endif
}

// Days from the Sunday of the late molad's week to 1 Tishri: 1, 2, 4 or 6.
//   plain: 1 + (late >= to_tuesday) + 2 * (late >= to_thursday) + 2 * (late >= late_friday)
constexpr std::int32_t new_year_offset(std::int32_t late /* [0, 181439] */,
                                       const phase_rules& rules) {
  return 1 + at_or_after(late, rules.to_tuesday) + 2 * at_or_after(late, rules.to_thursday) +
         2 * at_or_after(late, late_friday);
}

// Parts from the start of day number 0, a Sunday, to the molad of Tishri of
// year 1 taken six hours late: a day, then 5 h 204 p, then 6 h.
inline constexpr std::int32_t late_epoch_parts =
    parts_per_day + epoch_molad.hours * parts_per_hour + epoch_molad.parts +
    late_molad_hours * parts_per_hour;  // 38004

// A year's Tishri molad taken six hours late, as whole weeks from day number
// 0 and parts into the week, with the year's phase. The year before year 1
// has one too, in week -55.
struct late_molad {
  std::int64_t week;     // [-55, 306 783 433]
  std::int32_t in_week;  // [0, 181439]
  std::int32_t phase;    // [0, 18]
};

// Each position of the 19-year cycle: the months from the cycle's first
// Tishri molad to its own, and its phase. 38 bytes.
struct cycle_position {
  std::uint8_t months;  // [0, 222]
  std::uint8_t phase;   // [0, 18]
};
constexpr std::array<cycle_position, 19> make_cycle_positions() {
  std::array<cycle_position, 19> positions{};
  for (std::int32_t n = 0; n < 19; ++n) {
    const year_months at = months_before_year(n);
    positions[static_cast<std::size_t>(n)] = {static_cast<std::uint8_t>(at.before),
                                              static_cast<std::uint8_t>(at.phase)};
  }
  return positions;
}
inline constexpr std::array<cycle_position, 19> cycle_positions = make_cycle_positions();
static_assert(sizeof(cycle_positions) == 38);

constexpr late_molad late_molad_at(std::uint32_t cycle /* [0, 309 449] */,
                                   std::uint32_t position /* [0, 18] */) {
  const cycle_position& at = cycle_positions[position];
  // Unsigned, so that the division is a multiplication and a shift.
  const std::uint64_t late =
      std::uint64_t{late_epoch_parts} +
      std::uint64_t{mean_month_parts} * (235 * cycle + at.months);  // [38004, 5.57e13]
  const std::uint64_t week = late / parts_per_week;
  return late_molad{static_cast<std::int64_t>(week),
                    static_cast<std::int32_t>(late - week * parts_per_week), at.phase};
}
constexpr late_molad late_molad_of_year(std::int32_t year_index /* [0, 5 879 542] */) {
  const auto y = static_cast<std::uint32_t>(year_index);
  return late_molad_at(y / 19, y % 19);
}

// The conversions need of a late molad only its week and which of a few
// points of the week it has reached. Times week_scale, ceil(2^64 / one week
// in parts), a late molad in parts from day number 0 is its week in the high
// 64 bits and its place in the week as a binary fraction of the week in the
// low 64, which alone is one 64-bit multiplication instead of a remainder.
// The fraction is high by at most the week times week_scale_excess, which
// stays below a ninth of what one part adds, so its top 31 bits
// (week_fraction) reach a point's own exactly when the molad's place in the
// week in parts reaches the point.
//   plain: late % parts_per_week >= point
//   here:  week_fraction(late * week_scale) >= week_fraction_of_place(point)
inline constexpr std::uint64_t week_scale = ~std::uint64_t{0} / parts_per_week + 1;
inline constexpr std::uint64_t week_scale_excess = week_scale * parts_per_week;  // mod 2^64
inline constexpr std::int32_t week_fraction_shift = 33;
inline constexpr std::uint64_t latest_late_molad =
    std::uint64_t{late_epoch_parts} + std::uint64_t{mean_month_parts} * 72720652;  // year 5 879 543
static_assert(latest_late_molad / parts_per_week * week_scale_excess + (std::uint64_t{1} << 34) <
              week_scale / 9);

// The late Tishri molad `before` mean months after year 1's: its week, by a
// division, and its place in the week, late * week_scale, taken apart over
// the month count (mod 2^64), so that it is one multiplication of the count
// and does not wait for the molad in parts.
//   plain: late = late_epoch_parts + mean_month_parts * before;
//          late / parts_per_week and late * week_scale
struct weeks_and_place_in_week {
  std::uint64_t week;    // late / parts_per_week
  std::uint64_t scaled;  // week_scale * late mod 2^64
};
constexpr weeks_and_place_in_week weeks_and_place_of_months(
    std::uint32_t before /* [0, 72 720 652] */) {
  const std::uint64_t late = late_epoch_parts + std::uint64_t{mean_month_parts} * before;
  return weeks_and_place_in_week{
      late / parts_per_week,
      late_epoch_parts * week_scale + (mean_month_parts * week_scale) * before};
}
static_assert(weeks_and_place_of_months(72720652).scaled == latest_late_molad * week_scale &&
              weeks_and_place_of_months(72720652).week == latest_late_molad / parts_per_week);

constexpr std::int32_t week_fraction(std::uint64_t scaled) {
  return static_cast<std::int32_t>(scaled >> week_fraction_shift);  // [0, 2^31)
}
constexpr std::int32_t week_fraction_of_place(std::int32_t in_week /* [0, 181439] */) {
  return week_fraction(week_scale * static_cast<std::uint64_t>(in_week));
}

// The next and the previous year's, 12 or 13 mean months away: 50 or 54
// whole weeks, and the rest of the span carried into or borrowed from the week.
inline constexpr std::int32_t common_year_weeks = (12 * mean_month_parts) / parts_per_week;  // 50
inline constexpr std::int32_t leap_year_weeks = (13 * mean_month_parts) / parts_per_week;    // 54
static_assert(common_year_weeks * parts_per_week + week_parts(common_year_span) ==
                  12 * mean_month_parts &&
              leap_year_weeks * parts_per_week + week_parts(leap_year_span) ==
                  13 * mean_month_parts);
struct year_step {
  std::int32_t weeks;  // 50 or 54
  std::int32_t parts;  // [113196, 152869]
};
constexpr year_step step_of_year(std::int32_t leap /* 0 or 1 */) {
  return year_step{common_year_weeks + leap * (leap_year_weeks - common_year_weeks),
                   week_parts(common_year_span) +
                       leap * (week_parts(leap_year_span) - week_parts(common_year_span))};
}
constexpr late_molad next_late_molad(const late_molad& t) {
  const std::int32_t leap = rules_of_phase(t.phase).leap;
  const year_step step = step_of_year(leap);
  const std::int32_t rest = t.in_week + step.parts;  // [113196, 334308]
  const std::int32_t carry = rest >= parts_per_week;
  return late_molad{t.week + step.weeks + carry, rest - carry * parts_per_week,
                    t.phase + 7 - 19 * leap};
}

// Day number of the 1 Tishri that the late molad `t` leads to.
constexpr std::int64_t new_year_day(const late_molad& t) {
  return static_cast<std::int64_t>(7 * t.week) +
         new_year_offset(t.in_week, rules_of_phase(t.phase));
}

// Day number of 1 Tishri of the year with index `year_index`. The year after
// the last whose days are all day numbers still has one (2^31 - 1).
constexpr std::int64_t new_year_day_number(std::int32_t year_index /* [0, 5 879 542] */) {
  return new_year_day(late_molad_of_year(year_index));
}

}  // namespace detail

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
  const std::int32_t in_week = late - parts_per_week * (late >= parts_per_week);  // [0, 181439]
  return static_cast<std::uint8_t>(
      1 + detail::new_year_offset(in_week,
                                  detail::rules_of_phase(detail::cycle_positions[position].phase)));
}

// Forward steps from weekday `from` to weekday `to` (both 1..7), [0, 6].
//   weekday_distance(7, 2) == 2, weekday_distance(2, 7) == 5
constexpr std::uint8_t weekday_distance(std::uint8_t from, std::uint8_t to) {
  return static_cast<std::uint8_t>((to + 7 - from) % 7);
}

// The month count by year agrees with the leap-year table, cycle after cycle,
// and year 1 begins on day number 1.
constexpr bool months_before_year_follow_the_cycle() {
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
static_assert(months_before_year_follow_the_cycle());
// Stepping a year's late molad forward meets the next year's own, across
// cycle boundaries.
constexpr bool late_molads_step_by_years() {
  for (std::int32_t y = 0; y < 4 * 19; ++y) {
    const detail::late_molad next = detail::next_late_molad(detail::late_molad_of_year(y));
    const detail::late_molad want = detail::late_molad_of_year(y + 1);
    if (next.week != want.week || next.in_week != want.in_week || next.phase != want.phase) {
      return false;
    }
  }
  return true;
}
static_assert(late_molads_step_by_years());
// A cycle is 235 months, whatever the position.
static_assert(detail::months_before_year(19 * 7 + 18).before ==
              235 * 7 + detail::cycle_positions[18].months);
static_assert(detail::new_year_day_number(0) == 1);

// The spans are the mean month taken 1, 12, 13 and 235 times: the cycle's
// nineteen years add up to 235 months, and a leap year is a common year and
// one month more.
static_assert(week_parts(month_span) == mean_month_parts % parts_per_week);
static_assert(week_parts(common_year_span) == week_parts(multiply_span(month_span, 12)));
static_assert(week_parts(leap_year_span) == week_parts(multiply_span(month_span, 13)));
static_assert(week_parts(cycle_span) == week_parts(multiply_span(month_span, 235)));
static_assert(detail::months_before_year(19).before == 235);
static_assert(week_parts(add_molad(common_year_span, month_span)) == week_parts(leap_year_span));

}  // namespace qorvelin
