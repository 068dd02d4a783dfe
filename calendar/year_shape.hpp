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

namespace qorvelin {
namespace detail {

// A year as the conversions need it: its first day, its length and where its
// months begin.
struct year_span {
  std::int64_t first;          // day number of 1 Tishri
  std::int32_t length;         // 353..355 or 383..385
  const month_starts* months;  // month_starts_for_length(length)
  std::int64_t week_start;     // day number of the Sunday of its 1 Tishri's week, first - first % 7
};

// The plain form: the year's 1 Tishri and the next year's, each from its own
// late molad by the postponement thresholds.
constexpr year_span year_span_by_new_years(const late_molad& molad) {
  const std::int64_t first = new_year_day(molad);
  const auto length = static_cast<std::int32_t>(new_year_day(next_late_molad(molad)) - first);
  return year_span{first, length, &month_starts_for_length(length), first - first % 7};
}

// The same from one late molad: for a given leap pattern of the year and the
// next, first day and length change only where the late molad's place in the
// week passes one of six points, three where this year's new year moves and
// three where the next year's does, so the seven kinds of year between them
// are a table. Derived at compile time from the plain form above, which stays
// as the reference; the week slices below are built from these tables.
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
// pattern of each phase: 244 bytes, read at compile time only.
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
// The part the conversions read.
inline constexpr std::array<std::uint8_t, 19> pattern_of_phase = year_kind_table.pattern_of_phase;

// What the conversions read: the week cut into sixteen slices by the top
// bits of the late molad's week fraction (calendar/molad.hpp), each slice of
// each leap pattern with at most one of the pattern's points, so that one
// lookup and one test give the kind of year instead of six tests and a
// second lookup. Each slice holds its point's fraction (or one never reached)
// and the kind before the point and from it, each its month table's index
// times 64 plus the days from the week's Sunday to its 1 Tishri (1..6), so
// that one select gives both. 512 bytes.
inline constexpr std::int32_t week_slices = 16;
inline constexpr std::int32_t week_slice_shift = 64 - 4;  // of the scaled molad
inline constexpr std::int64_t week_slice_width = std::int64_t{1} << (31 - 4);  // of the fraction
struct week_slice {
  std::int32_t from;                  // week fraction of the slice's point, or never_reached
  std::array<std::uint16_t, 2> kind;  // 64 * month_start_tables index + offset: before, from
};
inline constexpr std::int32_t never_reached = 0x7fffffff;
inline constexpr std::uint32_t kind_table_step = 64;  // above every offset
using week_slice_table = std::array<std::array<week_slice, week_slices>, leap_patterns>;
constexpr week_slice_table make_week_slices() {
  week_slice_table table{};
  for (std::size_t pattern = 0; pattern < leap_patterns; ++pattern) {
    const year_kinds& kinds = year_kind_table.kinds[pattern];
    std::size_t kind = 0;  // of the slice's start
    for (std::size_t slice = 0; slice < week_slices; ++slice) {
      const std::int64_t end = static_cast<std::int64_t>(slice + 1) * week_slice_width;
      week_slice& at = table[pattern][slice];
      at.from = never_reached;
      const auto packed = [&] {
        return static_cast<std::uint16_t>(kind_table_step * kinds.shape[kind] + kinds.offset[kind]);
      };
      at.kind = {packed(), packed()};
      if (kind < 6 && week_fraction_of_place(kinds.from[kind]) < end) {
        at.from = week_fraction_of_place(kinds.from[kind]);
        ++kind;
        at.kind[1] = packed();
        if (kind < 6 && week_fraction_of_place(kinds.from[kind]) < end) return week_slice_table{};
      }
    }
  }
  return table;
}
inline constexpr week_slice_table week_slice_table_of_patterns = make_week_slices();
static_assert(sizeof(week_slice_table_of_patterns) == 512);

// The kind of year that a late molad's scaled place in the week gives, in
// the leap pattern of `phase`: days from the week's Sunday to 1 Tishri, and
// the month table.
struct year_kind {
  std::int32_t offset;         // 1, 2, 4 or 6
  const month_starts* months;  // by length and leap-ness
};
constexpr year_kind kind_of_year(std::uint64_t scaled, std::size_t pattern /* [0, 3] */) {
  const week_slice& slice =
      week_slice_table_of_patterns[pattern][static_cast<std::size_t>(scaled >> week_slice_shift)];
  //   plain: slice.kind[week_fraction(scaled) >= slice.from]
  const std::uint32_t kind =
      select_at_or_after(week_fraction(scaled), slice.from, slice.kind[1], slice.kind[0]);
  return year_kind{static_cast<std::int32_t>(kind % kind_table_step),
                   &month_start_tables[kind / kind_table_step]};
}

// The leap pattern of the year by the top five bits of its phase fraction
// (months_before_year), which is ready before the phase: a phase's fractions
// lie from phase / 19 to less than a fifth of 1 / 19 above it, so no two
// phases share one of the 32 buckets (checked below). 32 bytes.
//   plain: pattern_of_phase[months.phase]
inline constexpr std::int32_t phase_buckets = 32;
inline constexpr std::int32_t phase_bucket_shift = 32 - 5;
constexpr std::size_t phase_bucket(std::uint32_t phase_fraction) {
  return phase_fraction >> phase_bucket_shift;
}
constexpr std::uint32_t highest_phase_fraction(std::int32_t phase /* [0, 18] */) {
  return static_cast<std::uint32_t>(
      (static_cast<std::uint64_t>(phase) * month_count_scale + month_count_scale / 5) >>
      (month_count_shift - 32));
}
constexpr std::array<std::uint8_t, phase_buckets> make_pattern_of_bucket() {
  std::array<std::uint8_t, phase_buckets> table{};
  for (std::int32_t phase = 0; phase < 19; ++phase) {
    for (std::size_t bucket = phase_bucket(phase_fraction_of(phase));
         bucket <= phase_bucket(highest_phase_fraction(phase)); ++bucket) {
      table[bucket] = pattern_of_phase[static_cast<std::size_t>(phase)];
    }
  }
  return table;
}
inline constexpr std::array<std::uint8_t, phase_buckets> pattern_of_bucket =
    make_pattern_of_bucket();
constexpr std::size_t pattern_of_year(const year_months& months) {
  return pattern_of_bucket[phase_bucket(months.phase_fraction)];
}
constexpr bool phases_keep_to_their_buckets() {
  for (std::int32_t phase = 0; phase < 19; ++phase) {
    if (phase < 18 &&
        phase_bucket(highest_phase_fraction(phase)) >= phase_bucket(phase_fraction_of(phase + 1))) {
      return false;
    }
    for (const std::uint32_t at : {phase_fraction_of(phase), highest_phase_fraction(phase)}) {
      if (pattern_of_year(year_months{0, phase, at}) !=
          pattern_of_phase[static_cast<std::size_t>(phase)]) {
        return false;
      }
    }
  }
  return true;
}
static_assert(phases_keep_to_their_buckets());

// The year from its index: the month count and phase of its Tishri molad
// (months_before_year), the molad's week, and its kind.
constexpr year_span year_span_of(std::int32_t year_index /* [0, 5 879 542] */) {
  const year_months months = months_before_year(year_index);
  const weeks_and_place_in_week molad =
      weeks_and_place_of_months(static_cast<std::uint32_t>(months.before));
  const year_kind kind = kind_of_year(molad.scaled, pattern_of_year(months));
  const auto week_start = static_cast<std::int64_t>(7 * molad.week);
  return year_span{week_start + kind.offset, month_start(*kind.months, 13), kind.months,
                   week_start};
}

// Every phase found its pattern's six points, and the slices give its kinds
// as the plain form does, for the
// lowest and the highest scaled molad of each place next to a point and at
// the ends of the week.
constexpr bool same_kind_of_year(std::int32_t in_week, std::int32_t phase) {
  const year_span plain = year_span_by_new_years(late_molad{0, in_week, phase});
  const std::uint64_t lowest = week_scale * static_cast<std::uint64_t>(in_week);
  const std::uint64_t highest = lowest + latest_late_molad / parts_per_week * week_scale_excess;
  for (const std::uint64_t scaled : {lowest, highest}) {
    const year_kind kind = kind_of_year(scaled, pattern_of_phase[static_cast<std::size_t>(phase)]);
    if (kind.offset != plain.first || kind.months != plain.months) return false;
  }
  return true;
}
constexpr bool week_slices_match_the_plain_form() {
  for (std::int32_t phase = 0; phase < 19; ++phase) {
    const year_kinds& kinds =
        year_kind_table.kinds[year_kind_table.pattern_of_phase[static_cast<std::size_t>(phase)]];
    if (kinds.length[0] == 0 || !same_kind_of_year(0, phase) ||
        !same_kind_of_year(parts_per_week - 1, phase)) {
      return false;
    }
    for (const std::int32_t from : kinds.from) {
      if (!same_kind_of_year(from - 1, phase) || !same_kind_of_year(from, phase)) return false;
    }
  }
  return true;
}
static_assert(week_slices_match_the_plain_form());

// Every day of every shape of year is placed in its month from the day's
// count from the Sunday of the new year's week (place_in_month), whichever of
// the six days after that Sunday the new year falls on.
constexpr bool month_guess_holds() {
  for (const month_starts& m : month_start_tables) {
    for (std::int32_t offset = 1; offset <= 6; ++offset) {
      for (std::int32_t t = 0; t < month_start(m, 13); ++t) {
        const std::int32_t guess = month_guess(t + offset);
        const std::int32_t month = month_position_of_day(m, t);
        if (guess > 13 || (month != guess && month != guess - 1)) return false;
      }
    }
  }
  return true;
}
static_assert(month_guess_holds());

constexpr bool is_leap_length(std::int32_t length) {
  return length > 380;
}

}  // namespace detail

// Length, new-year weekday and kind of the year at `position` (0..18) of
// `cycle` (>= 0).
constexpr year_shape& year_shape_of(std::int32_t cycle, std::uint8_t position, year_shape& out) {
  const detail::year_span year = detail::year_span_of(19 * cycle + position);
  out.length = year.length;
  out.new_year_weekday = static_cast<std::uint8_t>(year.first % 7 + 1);
  out.kind = year.length - (detail::is_leap_length(year.length) ? 383 : 353);
  return out;
}

}  // namespace qorvelin
