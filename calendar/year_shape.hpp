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
#include <array>
#include <cstddef>
#include <cstdint>

#include "calendar/calendar_types.hpp"
#include "calendar/molad.hpp"
#include "calendar/month_starts.hpp"
#include "calendar/variant.hpp"

namespace qorvelin {
inline namespace QORVELIN_VARIANT {
namespace detail {

// A year as the conversions need it: its first day, its length and where its
// months begin.
struct year_span {
  std::int64_t first;          // day number of 1 Tishri
  std::int32_t length;         // 353..355 or 383..385
  const month_starts* months;  // month_starts_for_length(length)
};

// The plain form: the year's 1 Tishri and the next year's, each from its own
// late molad by the postponement thresholds.
constexpr year_span year_span_by_new_years(const late_molad& molad) {
  const std::int64_t first = new_year_day(molad);
  const auto length = static_cast<std::int32_t>(new_year_day(next_late_molad(molad)) - first);
  return year_span{first, length, &month_starts_for_length(length)};
}

// The same from one late molad: for a given leap pattern of the year and the
// next, first day and length change only where the late molad's place in the
// week passes one of six points, three where this year's new year moves and
// three where the next year's does, so the seven kinds of year between them
// are a table. Derived at compile time from the plain form above, which stays
// as the reference; the tables save 15 of some 135 instructions a conversion.
struct year_kinds {
  std::array<std::int32_t, 6> from;     // ascending places in the week, (0, 181439]
  std::array<std::uint8_t, 7> offset;   // days from the week's Sunday to 1 Tishri: 1, 2, 4 or 6
  std::array<std::uint16_t, 7> length;  // 353..355 or 383..385
  std::array<std::uint8_t, 7> shape;    // index of its month_start_tables entry
};

constexpr year_kinds make_year_kinds(std::int32_t phase /* [0, 18] */) {
  // Every place where either new year can move: this year's thresholds, the
  // next year's shifted back by the year's span with and without a week, and
  // where the next year's molad passes into the following week.
  const std::int32_t span = step_of_year(rules_of_phase(phase).leap).parts;
  const phase_rules& here = rules_of_phase(phase);
  const phase_rules& next = rules_of_phase(next_late_molad(late_molad{0, 0, phase}).phase);
  std::array<std::int32_t, 10> points = {here.to_tuesday,
                                         here.to_thursday,
                                         late_friday,
                                         next.to_tuesday - span,
                                         next.to_thursday - span,
                                         late_friday - span,
                                         parts_per_week - span,
                                         next.to_tuesday - span + parts_per_week,
                                         next.to_thursday - span + parts_per_week,
                                         late_friday - span + parts_per_week};
  for (std::size_t i = 1; i < points.size(); ++i) {  // insertion sort
    for (std::size_t j = i; j > 0 && points[j - 1] > points[j]; --j) {
      const std::int32_t t = points[j];
      points[j] = points[j - 1];
      points[j - 1] = t;
    }
  }
  year_kinds kinds{};
  std::size_t count = 0;
  year_span last = year_span_by_new_years(late_molad{0, 0, phase});
  kinds.offset[0] = static_cast<std::uint8_t>(last.first);
  kinds.length[0] = static_cast<std::uint16_t>(last.length);
  kinds.shape[0] = static_cast<std::uint8_t>(last.months - month_start_tables.data());
  for (const std::int32_t x : points) {
    if (x <= 0 || x >= parts_per_week) continue;
    const year_span at = year_span_by_new_years(late_molad{0, x, phase});
    if (at.first == last.first && at.length == last.length) continue;
    if (count == 6) return year_kinds{};  // more than six: caught below
    kinds.from[count] = x;
    ++count;
    kinds.offset[count] = static_cast<std::uint8_t>(at.first);
    kinds.length[count] = static_cast<std::uint16_t>(at.length);
    kinds.shape[count] = static_cast<std::uint8_t>(at.months - month_start_tables.data());
    last = at;
  }
  return count == 6 ? kinds : year_kinds{};
}

constexpr bool same_kinds(const year_kinds& a, const year_kinds& b) {
  return a.from == b.from && a.offset == b.offset && a.length == b.length && a.shape == b.shape;
}

// The phases fall into four leap patterns (after a 13-month year or not, of
// 13 months or not, before a 13-month year or not); one table each, and the
// pattern of each phase: 244 bytes.
inline constexpr std::size_t leap_patterns = 4;
struct year_kind_tables {
  std::array<year_kinds, leap_patterns> kinds;
  std::array<std::uint8_t, 19> pattern_of_phase;
};
constexpr year_kind_tables make_year_kind_tables() {
  year_kind_tables tables{};
  std::size_t patterns = 0;
  for (std::int32_t phase = 0; phase < 19; ++phase) {
    const year_kinds kinds = make_year_kinds(phase);
    std::size_t pattern = 0;
    while (pattern < patterns && !same_kinds(tables.kinds[pattern], kinds)) ++pattern;
    if (pattern == patterns) {
      if (patterns == leap_patterns) return year_kind_tables{};
      tables.kinds[patterns++] = kinds;
    }
    tables.pattern_of_phase[static_cast<std::size_t>(phase)] = static_cast<std::uint8_t>(pattern);
  }
  return tables;
}
inline constexpr year_kind_tables year_kind_table = make_year_kind_tables();
static_assert(sizeof(year_kind_table) == 244);

// The kind of year is the number of its pattern's points that the late molad
// has reached, each counted by at_or_after (calendar/molad.hpp), not by a
// comparison that gcc would make a branch.
constexpr year_span year_span_from(const late_molad& molad) {
  const year_kinds& kinds =
      year_kind_table
          .kinds[year_kind_table.pattern_of_phase[static_cast<std::size_t>(molad.phase)]];
  const std::int32_t x = molad.in_week;
  // [0, 6], written out: gcc 12 keeps a loop over the points as a loop.
  const std::int32_t passed = at_or_after(x, kinds.from[0]) + at_or_after(x, kinds.from[1]) +
                              at_or_after(x, kinds.from[2]) + at_or_after(x, kinds.from[3]) +
                              at_or_after(x, kinds.from[4]) + at_or_after(x, kinds.from[5]);
  const auto kind = static_cast<std::size_t>(passed);
  return year_span{7 * molad.week + kinds.offset[kind], kinds.length[kind],
                   &month_start_tables[kinds.shape[kind]]};
}
constexpr year_span year_span_of(std::int32_t year_index /* [0, 5 879 541] */) {
  return year_span_from(late_molad_of_year(year_index));
}

// Every phase found its pattern's six points, and the tables agree with the
// plain form on both sides of each point and at the ends of the week.
constexpr bool same_span(const late_molad& molad) {
  const year_span table = year_span_from(molad);
  const year_span plain = year_span_by_new_years(molad);
  return table.first == plain.first && table.length == plain.length && table.months == plain.months;
}
constexpr bool year_kinds_match_the_plain_form() {
  for (std::int32_t phase = 0; phase < 19; ++phase) {
    const year_kinds& kinds =
        year_kind_table.kinds[year_kind_table.pattern_of_phase[static_cast<std::size_t>(phase)]];
    if (kinds.length[0] == 0) return false;
    if (!same_span(late_molad{0, 0, phase}) ||
        !same_span(late_molad{0, parts_per_week - 1, phase})) {
      return false;
    }
    for (const std::int32_t from : kinds.from) {
      if (!same_span(late_molad{0, from - 1, phase}) || !same_span(late_molad{0, from, phase})) {
        return false;
      }
    }
  }
  return true;
}
static_assert(year_kinds_match_the_plain_form());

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
