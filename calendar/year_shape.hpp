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
//
// The new-year days of one 19-year cycle come from a table of the cycle's
// molads derived at compile time from the mean month and the leap-year table,
// plus the time of day and weekday of the cycle's first molad: each is one
// addition with a carry and a lookup of the postponement, with no division.
#include <array>
#include <cstdint>

#include "calendar/calendar_types.hpp"
#include "calendar/molad.hpp"
#include "calendar/variant.hpp"

namespace qorvelin {
inline namespace QORVELIN_VARIANT {
namespace detail {

// The whole 19-year cycle in parts, and the epoch molad's 5 h 204 p after the
// start of day number 1.
inline constexpr std::uint64_t cycle_parts = std::uint64_t{235} * mean_month_parts;  // 179876755
inline constexpr std::int32_t epoch_day_parts =
    epoch_molad.hours * parts_per_hour + epoch_molad.parts;  // 5604

// The first molad of a cycle: its day and its time of day.
struct cycle_base {
  std::int32_t weekday;    // [0, 6] weekday of the molad's day, 0 = Saturday
  std::int32_t day_parts;  // [0, 25919] the molad's time of day
};

// The cycle's first molad falls on day number molad_day + 1 (molad_day =
// `parts` / 25920), where `parts` counts from the start of day number 1, a
// Monday.
constexpr cycle_base cycle_base_from_parts(std::uint64_t parts) {
  const std::uint64_t molad_day = parts / parts_per_day;
  return cycle_base{static_cast<std::int32_t>((molad_day + 2) % 7),
                    static_cast<std::int32_t>(parts - molad_day * parts_per_day)};
}
constexpr std::uint64_t first_molad_parts(std::int32_t cycle /* >= 0 */) {
  return static_cast<std::uint64_t>(cycle) * cycle_parts + epoch_day_parts;
}
constexpr cycle_base cycle_base_of(std::int32_t cycle /* >= 0 */) {
  return cycle_base_from_parts(first_molad_parts(cycle));
}

// New-year days within one cycle are counted in days from an origin that lies
// `origin_days` before the day of the cycle's first Tishri molad, far enough
// back that the last year of the previous cycle also has a non-negative count.
// Entry k describes position k - 1, so entry 0 is position 18 of the previous
// cycle and entry 20 is position 0 of the next one.
inline constexpr std::int32_t origin_days =
    (13 * mean_month_parts + parts_per_day - 1) / parts_per_day;  // 384
// origin_days + 1 is a whole number of weeks: day q from the origin has
// weekday number (base.weekday + q) % 7 + 1.
static_assert((origin_days + 1) % 7 == 0);

// Parts from the origin's start to the molad of each entry's year, less the
// time of day of the cycle's first molad. [2651, 189830035]
constexpr std::array<std::int32_t, 21> make_cycle_molad_parts() {
  std::array<std::int32_t, 21> parts{};
  for (std::size_t k = 0; k <= 20; ++k) {
    const std::int32_t months = k == 0 ? -13 : months_before_position[k - 1];
    parts[k] = months * mean_month_parts + origin_days * parts_per_day;
  }
  return parts;
}
inline constexpr std::array<std::int32_t, 21> cycle_molad_parts = make_cycle_molad_parts();
static_assert(cycle_molad_parts[0] > 0);
static_assert(cycle_molad_parts[20] - cycle_molad_parts[1] == 235 * mean_month_parts);

// Bit k set: the year of entry k has 12 months / follows a 13-month year.
constexpr std::uint32_t make_entry_mask(bool (*test)(std::uint32_t)) {
  std::uint32_t mask = 0;
  for (std::uint32_t k = 0; k <= 20; ++k) {
    if (test((k + 18) % 19)) mask |= 1u << k;  // position k - 1, wrapped into the cycle
  }
  return mask;
}
constexpr bool is_common_position(std::uint32_t position) {
  return !is_leap_position(position);
}
inline constexpr std::uint32_t cycle_common_mask = make_entry_mask(is_common_position);
inline constexpr std::uint32_t cycle_follows_leap_mask = make_entry_mask(follows_leap_position);
static_assert((cycle_common_mask & 1u) == 0 && (cycle_follows_leap_mask & 2u) != 0);

// The postponement rules look at the molad's time of day only through three
// thresholds; the class of a time of day is the number of them it has passed.
inline constexpr std::int32_t time_class_starts[4] = {
    0, new_year_tuesday_threshold, new_year_monday_threshold, new_year_noon_threshold};

// Each class is one postponement: the rules change only at its start.
constexpr bool postponement_constant_within_classes() {
  for (std::uint32_t weekday = 1; weekday <= 7; ++weekday) {
    for (int flags = 0; flags < 4; ++flags) {
      for (int c = 0; c < 4; ++c) {
        const std::int32_t last = c == 3 ? parts_per_day - 1 : time_class_starts[c + 1] - 1;
        if (postponement_days(weekday, last, flags & 1, flags & 2) !=
            postponement_days(weekday, time_class_starts[c], flags & 1, flags & 2)) {
          return false;
        }
      }
    }
  }
  return true;
}
static_assert(postponement_constant_within_classes());

// Each entry's molad split into whole days from the origin and a time of day,
// so that adding the cycle's own time of day needs one carry and no division.
constexpr std::array<std::int32_t, 21> make_entry_molad_days() {
  std::array<std::int32_t, 21> days{};
  for (std::size_t k = 0; k <= 20; ++k) days[k] = cycle_molad_parts[k] / parts_per_day;
  return days;
}
constexpr std::array<std::int32_t, 21> make_entry_molad_day_parts() {
  std::array<std::int32_t, 21> parts{};
  for (std::size_t k = 0; k <= 20; ++k) parts[k] = cycle_molad_parts[k] % parts_per_day;
  return parts;
}
inline constexpr std::array<std::int32_t, 21> entry_molad_days = make_entry_molad_days();
inline constexpr std::array<std::int32_t, 21> entry_molad_day_parts = make_entry_molad_day_parts();

// The sum of the cycle's and an entry's time of day, [0, 51838], by phase:
// 4 * carry + class, where the carry is the day it runs into and the class is
// that of the time left over. The phases start at the class starts of two
// days; any two starts are more than 1024 parts apart, so a table by
// parts / 1024 holds the phase at each bucket's start and the one start inside
// it, if any.
inline constexpr std::uint32_t phase_starts[8] = {0,
                                                  new_year_tuesday_threshold,
                                                  new_year_monday_threshold,
                                                  new_year_noon_threshold,
                                                  parts_per_day,
                                                  parts_per_day + new_year_tuesday_threshold,
                                                  parts_per_day + new_year_monday_threshold,
                                                  parts_per_day + new_year_noon_threshold};
constexpr std::array<std::uint32_t, 51> make_phase_buckets() {
  std::array<std::uint32_t, 51> buckets{};  // phase | next start << 3
  for (std::uint32_t b = 0; b < 51; ++b) {
    std::uint32_t phase = 0;
    while (phase < 7 && phase_starts[phase + 1] <= b * 1024) ++phase;
    const std::uint32_t next =
        phase < 7 && phase_starts[phase + 1] < (b + 1) * 1024 ? phase_starts[phase + 1] : 0xffff;
    buckets[b] = phase | next << 3;
  }
  return buckets;
}
inline constexpr std::array<std::uint32_t, 51> phase_buckets = make_phase_buckets();
constexpr std::uint32_t day_phase(std::uint32_t parts /* [0, 51838] */) {
  const std::uint32_t bucket = phase_buckets[parts >> 10];
  return (bucket & 7u) + (parts >= bucket >> 3);  // [0, 7]
}
constexpr bool day_phase_is_exact() {
  for (std::uint32_t phase = 1; phase < 8; ++phase) {
    if (phase_starts[phase] - phase_starts[phase - 1] <= 1024) return false;
  }
  for (std::uint32_t phase = 0; phase < 8; ++phase) {
    const std::uint32_t start = phase_starts[phase];
    if (day_phase(start) != phase || (phase > 0 && day_phase(start - 1) != phase - 1)) return false;
  }
  return day_phase(51838) == 7;
}
static_assert(day_phase_is_exact());

// The postponement of each entry's year, two bits for every weekday slot and
// time class, at bit 8 * slot + 2 * class. The slot is base.weekday plus the
// carry, [0, 7], so that the bit is at 8 * base.weekday + 2 * phase; the
// molad's weekday number is (slot + entry day) % 7 + 1, and slot 7 repeats
// slot 0.
constexpr std::array<std::uint64_t, 21> make_entry_delays() {
  std::array<std::uint64_t, 21> delays{};
  for (std::uint32_t k = 0; k <= 20; ++k) {
    const bool common = (cycle_common_mask >> k) & 1u;
    const bool follows_leap = (cycle_follows_leap_mask >> k) & 1u;
    const auto day = static_cast<std::uint32_t>(entry_molad_days[k]);
    for (std::uint32_t slot = 0; slot < 8; ++slot) {
      for (std::uint32_t c = 0; c < 4; ++c) {
        const auto delay = static_cast<std::uint64_t>(
            postponement_days((slot + day) % 7 + 1, time_class_starts[c], common, follows_leap));
        delays[k] |= delay << (8 * slot + 2 * c);
      }
    }
  }
  return delays;
}
inline constexpr std::array<std::uint64_t, 21> entry_delays = make_entry_delays();

// Day of 1 Tishri of the year at entry k, counted from the origin.
constexpr std::int32_t new_year_day(const cycle_base& base, std::int32_t k /* [0, 20] */) {
  const auto entry = static_cast<std::size_t>(k);
  const std::uint32_t phase =
      day_phase(static_cast<std::uint32_t>(base.day_parts + entry_molad_day_parts[entry]));
  const std::uint32_t shift = 8 * static_cast<std::uint32_t>(base.weekday) + 2 * phase;
  return entry_molad_days[entry] +
         static_cast<std::int32_t>((phase >> 2) + ((entry_delays[entry] >> shift) & 3u));
}

// Entry k's molad is (235 k + 13) / 19 whole mean months after entry 0's: the
// leap years of the cycle are spread as evenly as 7 in 19 allows.
constexpr bool molads_follow_month_formula() {
  for (std::int32_t k = 0; k <= 20; ++k) {
    const std::int32_t months = (235 * k + 13) / 19;
    if (cycle_molad_parts[static_cast<std::size_t>(k)] !=
        cycle_molad_parts[0] + months * mean_month_parts) {
      return false;
    }
  }
  return true;
}
static_assert(molads_follow_month_formula());

// Division by the mean month as a multiplication: for every numerator below
// 2^28, floor(n * month_reciprocal / 2^48) is floor(n / mean_month_parts).
inline constexpr std::int64_t month_reciprocal = (std::int64_t{1} << 48) / mean_month_parts + 1;
static_assert((month_reciprocal * mean_month_parts - (std::int64_t{1} << 48)) << 28 <
              (std::int64_t{1} << 48));

// The last entry whose months from entry 0 are at most `months`, [0, 248]:
// (19 months + 5) / 235, again as a multiplication.
constexpr std::int32_t entry_for_months(std::int32_t months) {
  return (months * (19 * 8925) + 5 * 8925) >> 21;
}
constexpr bool entry_for_months_is_exact() {
  for (std::int32_t months = 0; months <= 248; ++months) {
    if (entry_for_months(months) != (19 * months + 5) / 235) return false;
  }
  return true;
}
static_assert(entry_for_months_is_exact());

// The last entry, at most 19, whose molad falls on or before day `day` from
// the origin: the whole mean months from entry 0's molad to the end of that
// day (less one part) give it by inverting the formula above.
constexpr std::int32_t last_molad_entry_by(const cycle_base& base,
                                           std::int32_t day /* [383, 7323] */) {
  // (day + 1) * 25920 - day_parts - molad_parts[0] - 1, in [9924709, 189843028],
  // split so that the part known from the cycle alone is multiplied early.
  const std::int64_t cycle_part =
      (parts_per_day - base.day_parts - cycle_molad_parts[0] - 1) * month_reciprocal;
  const auto months = static_cast<std::int32_t>(
      (day * (parts_per_day * month_reciprocal) + cycle_part) >> 48);  // [12, 248]
  const std::int32_t entry = entry_for_months(months);                 // [0, 20]
  return entry < 19 ? entry : 19;
}

}  // namespace detail

// Length, new-year weekday and kind of the year at `position` (0..18) of
// `cycle` (>= 0).
constexpr year_shape& year_shape_of(std::int32_t cycle, std::uint8_t position, year_shape& out) {
  const detail::cycle_base base = detail::cycle_base_of(cycle);
  const std::int32_t first = detail::new_year_day(base, position + 1);
  const std::int32_t next = detail::new_year_day(base, position + 2);
  out.length = next - first;  // 353..355 or 383..385
  out.new_year_weekday =
      static_cast<std::uint8_t>(static_cast<std::uint32_t>(base.weekday + first) % 7 + 1);
  out.kind = out.length - (is_leap_position(position) ? 383 : 353);
  return out;
}

}  // namespace QORVELIN_VARIANT
}  // namespace qorvelin
