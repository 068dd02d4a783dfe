#pragma once
// Molad arithmetic for the conversions: a year's late molad as a week and a
// place in it, and from that the day number of its 1 Tishri by the
// postponement thresholds (the terms are those of calendar/hebrew_date.hpp).
//
// A molad is a count of mean months times the mean month in parts, which 64
// bits hold for every year a day number reaches; a place in the week is one
// count of parts, [0, 181439]. calendar/year_cases.hpp derives the cases of
// year the conversions read from what is here. The molad_time operations of
// the engine's reference API (molad_of_month, new_year_weekday, ...) are in
// calendar/reference.hpp.
#include <array>
#include <cstdint>
#include <type_traits>

#include "calendar/calendar_types.hpp"

namespace qorvelin {

inline constexpr std::int32_t parts_per_hour = 1080;
inline constexpr std::int32_t parts_per_day = 24 * parts_per_hour;  // 25920
inline constexpr std::int32_t parts_per_week = 7 * parts_per_day;   // 181440

// The whole mean month, 29 d 12 h 793 p.
inline constexpr std::int32_t mean_month_parts = 29 * parts_per_day + 12 * parts_per_hour + 793;

namespace detail {

// The molad of Tishri of year 1, Monday 5 h 204 p, in parts from Sunday.
inline constexpr std::int32_t epoch_molad_in_week = 1 * parts_per_day + 5 * parts_per_hour + 204;

// The postponement rules' times of day: 9 h 204 p on a Tuesday (rule 2) and
// 15 h 589 p on a Monday (rule 3).
inline constexpr std::int32_t new_year_tuesday_threshold = 9 * parts_per_hour + 204;  // 9924
inline constexpr std::int32_t new_year_monday_threshold = 15 * parts_per_hour + 589;  // 16789

// The year with index `year_index` begins at the Tishri molad
// (235 year_index + 1) / 19 mean months after that of year 1: twelve months
// a year, and the seven leap months of each 19 years spread as evenly as
// they go. The remainder of that division is the year's phase.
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
// exactly when the phase reaches p, and the leap pattern is read from them
// (year_cases.hpp) before the phase itself is known.
//   plain: before = q / 19, phase = q % 19   (format_bench: format_routine_table)
inline constexpr std::int32_t month_count_shift = 37;
inline constexpr std::int32_t phase_fraction_bits = 32;
inline constexpr std::uint64_t month_count_scale =
    ((std::uint64_t{1} << month_count_shift) + 18) / 19;
constexpr year_months months_before_year(std::int32_t year_index /* [0, 5 879 542] */) {
  const std::uint64_t product = static_cast<std::uint32_t>(year_index) * (235 * month_count_scale) +
                                month_count_scale;  // q times the scale, < 2^64
  const auto before = static_cast<std::int32_t>(product >> month_count_shift);
  return year_months{
      before, 235 * year_index + 1 - 19 * before,
      static_cast<std::uint32_t>(product >> (month_count_shift - phase_fraction_bits))};
}
// The phase buckets (calendar/year_cases.hpp) are built from it.
consteval std::uint32_t phase_fraction_of(std::int32_t phase /* [0, 18] */) {
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(phase) * month_count_scale >>
                                    (month_count_shift - phase_fraction_bits));
}
// The largest q of each phase below the greatest year index's.
// Checked by a static_assert.
consteval bool month_count_scale_holds() {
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

// The four postponement rules as three thresholds on the late molad's place
// in the week: 1 Tishri is on Monday before the Monday rule's threshold
// (Sunday is barred, rule 1), on Tuesday before the Tuesday rule's, on
// Thursday (Wednesday is barred) before Friday, and on Saturday (Friday is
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
// With the next, it builds phase_rules_table.
consteval phase_rules make_phase_rules(std::int32_t phase /* [0, 18] */) {
  const bool leap = phase >= 12;
  const bool follows_leap = phase < 7;
  return phase_rules{follows_leap ? late_monday_threshold : 2 * parts_per_day,
                     leap ? 3 * parts_per_day : late_tuesday_threshold, leap ? 1 : 0,
                     follows_leap ? 1 : 0};
}
consteval std::array<phase_rules, 19> make_phase_rules_table() {
  std::array<phase_rules, 19> table{};
  for (std::int32_t phase = 0; phase < 19; ++phase) {
    table[static_cast<std::size_t>(phase)] = make_phase_rules(phase);
  }
  return table;
}
inline constexpr std::array<phase_rules, 19> phase_rules_table = make_phase_rules_table();
constexpr const phase_rules& rules_of_phase(std::int32_t phase /* [0, 18] */) {
  return phase_rules_table[static_cast<std::size_t>(phase)];
}

// `if_at_or_after` when `value` is at or after `threshold`, else
// `if_before`, by a compare and a conditional move: the way back's case of
// year (case_of_year) goes either way about as often, and gcc 12 makes the
// plain select a branch, which mispredicts.
//   plain: value >= threshold ? if_at_or_after : if_before
//          (calendar_bench: day_number_from_hebrew_date)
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

// `value` as it stands, through an empty asm that gcc cannot see into. The
// conversion's year is ready before its month and day, and gcc 12 otherwise
// folds the year's last subtraction into what the caller adds after the
// month and day (calendar_bench's sum of the four fields), which puts it
// back on the chain.
//   plain: value   (calendar_bench: hebrew_date_from_day_number_chained)
constexpr std::uint32_t kept_apart(std::uint32_t value) {
#if defined(__x86_64__)
  if (!std::is_constant_evaluated()) asm("" : "+r"(value));
#endif
  return value;
}

// The new-year offset of a late molad at `place` parts into its week.
constexpr std::int32_t new_year_offset(std::int32_t place /* [0, 181439] */,
                                       const phase_rules& rules) {
  return 1 + (place >= rules.to_tuesday ? 1 : 0) + (place >= rules.to_thursday ? 2 : 0) +
         (place >= late_friday ? 2 : 0);  // 1, 2, 4 or 6
}

// Parts from the start of day number 0, a Sunday, to the late molad of year 1.
inline constexpr std::int32_t late_epoch_parts =
    epoch_molad_in_week + late_molad_hours * parts_per_hour;  // 38004

// A year's late molad as whole weeks from day number 0 and its place in the
// week, with the year's phase. The year before year 1 has one too, in week -55.
struct late_molad {
  std::int64_t week;     // [-55, 306 783 433]
  std::int32_t in_week;  // [0, 181439], the place in the week
  std::int32_t phase;    // [0, 18]
};

// Each cycle position: the months from the cycle's first Tishri molad to its
// own, and its phase.
struct cycle_position {
  std::uint8_t months;  // [0, 222]
  std::uint8_t phase;   // [0, 18]
};
// It builds cycle_positions.
consteval std::array<cycle_position, 19> make_cycle_positions() {
  std::array<cycle_position, 19> positions{};
  for (std::int32_t n = 0; n < 19; ++n) {
    const year_months at = months_before_year(n);
    positions[static_cast<std::size_t>(n)] = {static_cast<std::uint8_t>(at.before),
                                              static_cast<std::uint8_t>(at.phase)};
  }
  return positions;
}
inline constexpr std::array<cycle_position, 19> cycle_positions = make_cycle_positions();

constexpr late_molad late_molad_at(std::int64_t cycle /* [0, 309 449] */,
                                   std::int32_t position /* [0, 18] */) {
  const cycle_position& at = cycle_positions[static_cast<std::size_t>(position)];
  const std::int64_t late = late_epoch_parts + std::int64_t{mean_month_parts} *
                                                   (235 * cycle + at.months);  // [38004, 5.57e13]
  return late_molad{late / parts_per_week, static_cast<std::int32_t>(late % parts_per_week),
                    at.phase};
}
constexpr late_molad late_molad_of_year(std::int32_t year_index /* [0, 5 879 542] */) {
  return late_molad_at(year_index / 19, year_index % 19);
}

// The conversions need of a late molad only its week and which of a few
// points of the week its place has reached. Times week_scale, ceil(2^64 / one
// week in parts), a late molad in parts from day number 0 is its week in the
// high 64 bits and, in the low 64 (`scaled`), its place in the week as a
// binary fraction of the week, which alone is one 64-bit multiplication
// instead of a remainder. The fraction is high by at most the week times
// week_scale_excess. While that, plus one week_fraction_step, stays below
// week_scale (what one part adds), a place one part short of a point stays
// more than a step below the point's scaled place, and the point's fraction
// loses less than a step by rounding down; so the top week_fraction_bits of
// the scaled place reach a point's own exactly when the place in parts
// reaches the point, and no place wraps past the week.
//   plain: late % parts_per_week >= point
//   here:  week_fraction(late * week_scale) >= week_fraction_of_place(point)
inline constexpr std::uint64_t week_scale = ~std::uint64_t{0} / parts_per_week + 1;
inline constexpr std::uint64_t week_scale_excess = week_scale * parts_per_week;  // mod 2^64
inline constexpr std::int32_t week_fraction_shift = 33;
inline constexpr std::int32_t week_fraction_bits = 64 - week_fraction_shift;  // 31: an int32
inline constexpr std::uint64_t week_fraction_step = std::uint64_t{1} << week_fraction_shift;
inline constexpr std::uint64_t latest_late_molad =
    std::uint64_t{late_epoch_parts} + std::uint64_t{mean_month_parts} * 72720652;  // year 5 879 543
static_assert(latest_late_molad / parts_per_week * week_scale_excess + week_fraction_step <
              week_scale);

// The late Tishri molad `before` mean months after year 1's: its week and
// its scaled place.
struct weeks_and_place_in_week {
  std::uint64_t week;    // late / parts_per_week
  std::uint64_t scaled;  // week_scale * late mod 2^64
};
constexpr weeks_and_place_in_week weeks_and_place_of_months(
    std::uint32_t before /* [0, 72 720 652] */) {
  const std::uint64_t late = late_epoch_parts + std::uint64_t{mean_month_parts} * before;
  return weeks_and_place_in_week{late / parts_per_week, late * week_scale};
}

__extension__ using wide_product = unsigned __int128;

constexpr std::int32_t week_fraction(std::uint64_t scaled) {
  return static_cast<std::int32_t>(scaled >> week_fraction_shift);  // [0, 2^31)
}
// The week slices (calendar/year_cases.hpp) are built with it.
consteval std::int32_t week_fraction_of_place(std::int32_t in_week /* [0, 181439] */) {
  return week_fraction(week_scale * static_cast<std::uint64_t>(in_week));
}

// The next year's late molad, 12 or 13 mean months on: 50 or 54 whole weeks,
// and the rest of the span carried into the week; its leap phase is 7 on,
// modulo 19 (a 13-month year has a phase of 12 or more).
struct year_step {
  std::int32_t weeks;  // 50 or 54
  std::int32_t parts;  // [113196, 152869]
};
constexpr year_step step_of_months(std::int32_t months /* 12 or 13 */) {
  const std::int64_t span = std::int64_t{months} * mean_month_parts;
  return year_step{static_cast<std::int32_t>(span / parts_per_week),
                   static_cast<std::int32_t>(span % parts_per_week)};
}
constexpr year_step step_of_year(std::int32_t leap /* 0 or 1 */) {
  return step_of_months(12 + leap);
}
constexpr late_molad next_late_molad(const late_molad& t) {
  const std::int32_t leap = rules_of_phase(t.phase).leap;
  const year_step step = step_of_year(leap);
  const std::int32_t rest = t.in_week + step.parts;  // [113196, 334308]
  const std::int32_t carry = rest >= parts_per_week ? 1 : 0;
  return late_molad{t.week + step.weeks + carry, rest - carry * parts_per_week,
                    t.phase + 7 - 19 * leap};
}

// Day number of the 1 Tishri that the late molad `t` leads to.
constexpr std::int64_t new_year_day(const late_molad& t) {
  return 7 * t.week + new_year_offset(t.in_week, rules_of_phase(t.phase));
}

// Day number of 1 Tishri of the year with index `year_index`. The year after
// the last whose days are all day numbers still has one (2^31 - 1).
constexpr std::int64_t new_year_day_number(std::int32_t year_index /* [0, 5 879 542] */) {
  return new_year_day(late_molad_of_year(year_index));
}

// Stepping a year's late molad forward meets the next year's own, across
// cycle boundaries, and the phases follow the month counts.
// Checked by a static_assert.
consteval bool late_molads_step_by_years() {
  for (std::int32_t y = 0; y < 4 * 19; ++y) {
    const late_molad next = next_late_molad(late_molad_of_year(y));
    const late_molad want = late_molad_of_year(y + 1);
    const std::int32_t months =
        months_before_year(y + 1).before - months_before_year(y).before;  // 12 or 13
    if (next.week != want.week || next.in_week != want.in_week || next.phase != want.phase ||
        months != 12 + rules_of_phase(months_before_year(y).phase).leap) {
      return false;
    }
  }
  return true;
}
static_assert(late_molads_step_by_years());
// A cycle is 235 months, whatever the position.
static_assert(months_before_year(19 * 7 + 18).before == 235 * 7 + cycle_positions[18].months);
static_assert(months_before_year(19).before == 235);
static_assert(new_year_day_number(0) == 1);

}  // namespace detail
}  // namespace qorvelin
