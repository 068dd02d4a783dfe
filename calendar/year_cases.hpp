#pragma once
// The cases of year the conversions read: for each leap pattern, where in the
// week a late molad's place moves this year's new year or the next year's,
// and the new-year offset and length (so the month table) between those
// points. Derived at compile time from the plain rules of calendar/molad.hpp,
// which stay as the reference and are checked against the tables here.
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
// three where the next year's does, so the seven cases of year between them
// are a table, pattern_cases, one for each leap pattern. The week slices below
// are built from these tables.
struct pattern_cases {
  std::array<std::int32_t, 6> from;         // ascending places in the week, (0, 181439]
  std::array<std::uint8_t, 7> offset;       // new-year offset: 1, 2, 4 or 6
  std::array<std::uint16_t, 7> length;      // 353..355 or 383..385
  std::array<std::uint8_t, 7> month_table;  // index of its month_start_tables entry
};

// With same_cases and make_pattern_catalog, it builds derived_patterns.
consteval pattern_cases make_pattern_cases(std::int32_t phase /* [0, 18] */) {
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
  pattern_cases cases{};
  std::size_t count = 0;
  year_span last = year_span_by_new_years(late_molad{0, 0, phase});
  cases.offset[0] = static_cast<std::uint8_t>(last.first);
  cases.length[0] = static_cast<std::uint16_t>(last.length);
  cases.month_table[0] = static_cast<std::uint8_t>(last.months - month_start_tables.data());
  for (const std::int32_t x : points) {
    if (x <= 0 || x >= parts_per_week) continue;
    const year_span at = year_span_by_new_years(late_molad{0, x, phase});
    if (at.first == last.first && at.length == last.length) continue;
    if (count == 6) return pattern_cases{};  // more than six: caught below
    cases.from[count] = x;
    ++count;
    cases.offset[count] = static_cast<std::uint8_t>(at.first);
    cases.length[count] = static_cast<std::uint16_t>(at.length);
    cases.month_table[count] = static_cast<std::uint8_t>(at.months - month_start_tables.data());
    last = at;
  }
  return count == 6 ? cases : pattern_cases{};
}

consteval bool same_cases(const pattern_cases& a, const pattern_cases& b) {
  return a.from == b.from && a.offset == b.offset && a.length == b.length &&
         a.month_table == b.month_table;
}

// The phases fall into four leap patterns (after a 13-month year or not, of
// 13 months or not, before a 13-month year or not); one table each, and the
// pattern of each phase, read only by the builders: derived_patterns.
inline constexpr std::size_t leap_patterns = 4;
struct pattern_catalog {
  std::array<pattern_cases, leap_patterns> cases;
  std::array<std::uint8_t, 19> pattern_of_phase;
};
consteval pattern_catalog make_pattern_catalog() {
  pattern_catalog tables{};
  std::size_t patterns = 0;
  for (std::int32_t phase = 0; phase < 19; ++phase) {
    const pattern_cases cases = make_pattern_cases(phase);
    std::size_t pattern = 0;
    while (pattern < patterns && !same_cases(tables.cases[pattern], cases)) ++pattern;
    if (pattern == patterns) {
      if (patterns == leap_patterns) return pattern_catalog{};
      tables.cases[patterns++] = cases;
    }
    tables.pattern_of_phase[static_cast<std::size_t>(phase)] = static_cast<std::uint8_t>(pattern);
  }
  return tables;
}
inline constexpr pattern_catalog derived_patterns = make_pattern_catalog();
inline constexpr std::array<std::uint8_t, 19> pattern_of_phase = derived_patterns.pattern_of_phase;

// What the conversions read: the week cut into slices by the top
// week_slice_bits of the scaled place (calendar/molad.hpp), each slice of
// each leap pattern with at most one of the pattern's points, so that one
// lookup and one test give the case of year instead of six tests and a
// second lookup. Each slice holds its point's week fraction (or one never
// reached) and the case before the point and from it, each as a case code,
// case_code_step times its month table's index plus its new-year offset, so
// that one select gives both.
//   plain: year_span_by_new_years(the late molad)   (format_bench: format_routine_table)
inline constexpr std::int32_t week_slice_bits = 4;
inline constexpr std::int32_t week_slices = 1 << week_slice_bits;       // 16
inline constexpr std::int32_t week_slice_shift = 64 - week_slice_bits;  // of `scaled`
inline constexpr std::int64_t week_slice_width =
    std::int64_t{1} << (week_fraction_bits - week_slice_bits);  // of the fraction
// sizeof(month_starts): a case code's month table is then its code with the
// offset's bits cleared, added to the tables' address.
inline constexpr std::uint32_t case_code_step = sizeof(month_starts);
static_assert(case_code_step > 6);  // above every new-year offset
inline constexpr std::int32_t never_reached = 0x7fffffff;
struct week_slice {
  std::int32_t from;                       // week fraction of the slice's point, or never_reached
  std::array<std::uint16_t, 2> case_code;  // before the point, from it
};
using week_slice_table = std::array<std::array<week_slice, week_slices>, leap_patterns>;
// It builds week_slice_table.
consteval week_slice_table make_week_slices() {
  week_slice_table table{};
  for (std::size_t pattern = 0; pattern < leap_patterns; ++pattern) {
    const pattern_cases& cases = derived_patterns.cases[pattern];
    std::size_t index = 0;  // of the case at the slice's start
    for (std::size_t slice = 0; slice < week_slices; ++slice) {
      const std::int64_t end = static_cast<std::int64_t>(slice + 1) * week_slice_width;
      week_slice& at = table[pattern][slice];
      at.from = never_reached;
      const auto code = [&] {
        return static_cast<std::uint16_t>(case_code_step * cases.month_table[index] +
                                          cases.offset[index]);
      };
      at.case_code = {code(), code()};
      if (index < 6 && week_fraction_of_place(cases.from[index]) < end) {
        at.from = week_fraction_of_place(cases.from[index]);
        ++index;
        at.case_code[1] = code();
        if (index < 6 && week_fraction_of_place(cases.from[index]) < end) return week_slice_table{};
      }
    }
  }
  return table;
}
inline constexpr week_slice_table week_slice_table_of_patterns = make_week_slices();

// The case of year that a late molad's scaled place gives, in the leap
// pattern `pattern`: its new-year offset and its month table.
struct offset_and_months {
  std::int32_t offset;         // 1, 2, 4 or 6
  const month_starts* months;  // by length and leap-ness
};
constexpr offset_and_months case_of_year(std::uint64_t scaled, std::size_t pattern /* [0, 3] */) {
  const week_slice& slice =
      week_slice_table_of_patterns[pattern][static_cast<std::size_t>(scaled >> week_slice_shift)];
  //   plain: slice.case_code[week_fraction(scaled) >= slice.from]
  const std::uint32_t code =
      select_at_or_after(week_fraction(scaled), slice.from, slice.case_code[1], slice.case_code[0]);
  return offset_and_months{static_cast<std::int32_t>(code % case_code_step),
                           &month_start_tables[code / case_code_step]};
}

// The leap pattern of the year by the top phase_bucket_bits of its phase
// fraction (months_before_year), which is ready before the phase: a phase's
// fractions lie from phase / 19 to less than a fifth of 1 / 19 above it, so
// no two phases share a bucket (checked below).
//   plain: pattern_of_phase[months.phase]   (format_bench: format_routine_table)
inline constexpr std::int32_t phase_bucket_bits = 5;
inline constexpr std::int32_t phase_buckets = 1 << phase_bucket_bits;  // 32
inline constexpr std::int32_t phase_bucket_shift = phase_fraction_bits - phase_bucket_bits;
constexpr std::size_t phase_bucket(std::uint32_t phase_fraction) {
  return phase_fraction >> phase_bucket_shift;
}
// With make_pattern_of_bucket, it builds pattern_of_bucket.
consteval std::uint32_t highest_phase_fraction(std::int32_t phase /* [0, 18] */) {
  return static_cast<std::uint32_t>(
      (static_cast<std::uint64_t>(phase) * month_count_scale + month_count_scale / 5) >>
      (month_count_shift - phase_fraction_bits));
}
consteval std::array<std::uint8_t, phase_buckets> make_pattern_of_bucket() {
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
// Checked by a static_assert.
consteval bool phases_keep_to_their_buckets() {
  for (std::int32_t phase = 0; phase < 19; ++phase) {
    if (phase < 18 &&
        phase_bucket(highest_phase_fraction(phase)) >= phase_bucket(phase_fraction_of(phase + 1))) {
      return false;
    }
    // Named first: gcc 12 refuses immediate calls inside a braced list.
    const std::uint32_t lowest = phase_fraction_of(phase);
    const std::uint32_t highest = highest_phase_fraction(phase);
    for (const std::uint32_t at : std::array<std::uint32_t, 2>{lowest, highest}) {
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
// (months_before_year), the molad's week, and its case.
constexpr year_span year_span_of(std::int32_t year_index /* [0, 5 879 542] */) {
  const year_months months = months_before_year(year_index);
  const weeks_and_place_in_week molad =
      weeks_and_place_of_months(static_cast<std::uint32_t>(months.before));
  const offset_and_months found = case_of_year(molad.scaled, pattern_of_year(months));
  const auto week_start = static_cast<std::int64_t>(7 * molad.week);
  return year_span{week_start + found.offset, month_start(*found.months, 13), found.months};
}

// Every phase found its pattern's six points, and the slices give its cases
// as the plain form does, for the lowest and the highest scaled molad of each
// place next to a point and at the ends of the week.
// With week_slices_match_the_plain_form, checked by a static_assert.
consteval bool same_case_of_year(std::int32_t in_week, std::int32_t phase) {
  const year_span plain = year_span_by_new_years(late_molad{0, in_week, phase});
  const std::uint64_t lowest = week_scale * static_cast<std::uint64_t>(in_week);
  const std::uint64_t highest = lowest + latest_late_molad / parts_per_week * week_scale_excess;
  for (const std::uint64_t scaled : {lowest, highest}) {
    const offset_and_months found =
        case_of_year(scaled, pattern_of_phase[static_cast<std::size_t>(phase)]);
    if (found.offset != plain.first || found.months != plain.months) return false;
  }
  return true;
}
consteval bool week_slices_match_the_plain_form() {
  for (std::int32_t phase = 0; phase < 19; ++phase) {
    const pattern_cases& cases =
        derived_patterns.cases[derived_patterns.pattern_of_phase[static_cast<std::size_t>(phase)]];
    if (cases.length[0] == 0 || !same_case_of_year(0, phase) ||
        !same_case_of_year(parts_per_week - 1, phase)) {
      return false;
    }
    for (const std::int32_t from : cases.from) {
      if (!same_case_of_year(from - 1, phase) || !same_case_of_year(from, phase)) return false;
    }
  }
  return true;
}
static_assert(week_slices_match_the_plain_form());

}  // namespace detail

}  // namespace qorvelin
