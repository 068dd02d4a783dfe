#pragma once
// What hebrew_date_from_day_number reads after the late molad: for each leap
// pattern, the week slices again with the case before and from each slice's
// point named by its year shape, and for each of the fourteen year shapes a
// row by sixteenths of its days, counted from the Sunday of the new-year week
// with a lead that takes in the end of the year before; and the cycle buckets
// of calendar/cycle_buckets.hpp, which name their patterns' slices. Derived at
// compile time from the cases of calendar/year_cases.hpp and the month tables
// of calendar/month_starts.hpp, and checked against them day by day.
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "calendar/calendar_types.hpp"
#include "calendar/cycle_buckets.hpp"
#include "calendar/molad.hpp"
#include "calendar/month_starts.hpp"
#include "calendar/record_layout.hpp"
#include "calendar/year_cases.hpp"

namespace qorvelin {
namespace detail {

// A year shape: a new-year offset with a month table, so a new-year weekday
// with a length. Fourteen occur; each leap pattern's seven cases are seven of
// them.
struct year_shape_key {
  std::uint8_t offset;       // 1, 2, 4 or 6
  std::uint8_t month_table;  // index of its month_start_tables entry
};
inline constexpr std::size_t year_shape_count = 14;
using year_shape_keys = std::array<year_shape_key, year_shape_count>;
consteval year_shape_keys make_year_shape_keys() {
  year_shape_keys keys{};
  std::size_t count = 0;
  for (const pattern_cases& cases : derived_patterns.cases) {
    for (std::size_t i = 0; i < 7; ++i) {
      std::size_t at = 0;
      while (at < count &&
             (keys[at].offset != cases.offset[i] || keys[at].month_table != cases.month_table[i])) {
        ++at;
      }
      if (at == count) {
        if (count == year_shape_count) return year_shape_keys{};
        keys[count++] = {cases.offset[i], cases.month_table[i]};
      }
    }
  }
  return count == year_shape_count ? keys : year_shape_keys{};
}
inline constexpr year_shape_keys year_shape_keys_of_cases = make_year_shape_keys();
static_assert(year_shape_keys_of_cases[year_shape_count - 1].offset != 0);

// The count a row is read by (`since`): days from the Sunday of the
// estimated year's new-year week, plus row_lead. The estimate is the year or
// the one after it; when it is the one after, the day lies at most
// estimate_lead_days before its 1 Tishri (calendar/cycle_buckets.hpp), so in
// the year before's Sivan, Tammuz, Av or Elul, which have the same lengths in
// every year: the rows hold them too, and no second year is computed. The
// lead keeps the count at or above 0 for any day up to row_lead + 1 days
// before 1 Tishri, whatever the new-year offset.
//   plain: d < year.first ? the date of the year before : the date in the year
//          (calendar_bench: hebrew_date_from_day_number_chained)
inline constexpr std::int32_t row_lead = estimate_lead_days;
inline constexpr std::int32_t row_day_bits = 4;  // a row holds 16 days
inline constexpr std::int32_t row_days = 1 << row_day_bits;
inline constexpr std::int32_t longest_year = 385;
inline constexpr std::int32_t rows_per_shape =
    (row_lead + 6 + longest_year - 1) / row_days + 1;  // 32, with row_lead 107

// The year before's last months, from Elul back: Elul, Av, Tammuz and Sivan,
// whose lengths month_length_rule gives alike for every kind of year.
inline constexpr std::array<std::uint8_t, 4> months_before_new_year = {12, 11, 10, 9};
consteval std::int32_t days_of_months_before_new_year() {
  std::int32_t days = 0;
  for (const std::uint8_t code : months_before_new_year) {
    if (month_length_rule(code, 0) != month_length_rule(code, 2)) return 0;
    days += month_length_rule(code, 0);
  }
  return days;
}
static_assert(row_lead + 6 <= days_of_months_before_new_year());

// A row of sixteen days holds at most one month's start, since no month is
// shorter than 29 days: the count at that start (or one never reached), the
// month before it and from it, and the count minus the day of the month
// before it (from it, that is the start's count minus 1). Whether the day is
// of the year before the estimate is not in the row: the shape's new-year
// offset, which its first row's place gives, tells (new_year_offset_of_row).
// Six bytes, so that the rows stay under the tables' budget with a lead of
// over three months.
//   plain: the month from month_start_tables by the day of the year
//          (calendar_bench: hebrew_date_from_day_number_chained)
inline constexpr std::int16_t no_month_start = 0x7fff;
struct day_row {
  std::int16_t from;          // `since` of the month start in the row, or no_month_start
  std::int16_t base_before;   // since minus the day of the month, before the start
  std::uint8_t month_before;  // month code, before the start
  std::uint8_t month_after;   // from the start on
};
QORVELIN_RECORD_SIZE(day_row, 6);
QORVELIN_FIELD_AT(day_row, from, 0);
QORVELIN_FIELD_AT(day_row, base_before, 2);
QORVELIN_FIELD_AT(day_row, month_before, 4);
QORVELIN_FIELD_AT(day_row, month_after, 5);

// The date the plain rules give for the day `since` of a shape: its month
// code, whether it is of the year before, and its day of the month. Days past
// the year's end, which the estimate never reaches, stay in Elul.
struct day_of_shape {
  std::uint8_t code;
  bool year_before;
  std::int32_t day;
};
consteval day_of_shape plain_day_of_shape(const year_shape_key& shape, std::int32_t since) {
  const month_starts& months = month_start_tables[shape.month_table];
  const std::int32_t day_in_year = since - row_lead - shape.offset;  // [-114, 481]
  if (day_in_year < 0) {
    std::int32_t end = 0;  // days from the month's end to 1 Tishri
    for (const std::uint8_t code : months_before_new_year) {
      const std::int32_t days = month_length_rule(code, 0);
      if (day_in_year >= end - days) return {code, true, day_in_year - end + days + 1};
      end -= days;
    }
    return {0, true, 0};  // never: row_lead is checked above
  }
  const std::int32_t length = month_start(months, 13);
  const std::int32_t t = day_in_year < length ? day_in_year : length - 1;
  const std::int32_t position = month_position_of_day(months, t);
  return {months.code[static_cast<std::size_t>(position) + 1], false,
          day_in_year - month_start(months, position) + 1};
}

// Where each shape's rows begin in day_rows. A shape's first row lies at a
// byte offset whose remainder by 16 is twice its new-year offset, so that the
// offset comes with the case's row and no further read: the shapes are laid
// out by offset, with up to seven unused rows before each offset's first.
//   plain: shape * rows_per_shape, and the offset from year_shape_keys_of_cases
//          (calendar_bench: hebrew_date_from_day_number_chained)
inline constexpr std::uint64_t offset_of_row_mask = 14;
constexpr std::int32_t new_year_offset_of_row(std::uint64_t first_row /* bytes */) {
  return static_cast<std::int32_t>((first_row & offset_of_row_mask) / 2);
}
// The count of 1 Tishri in the shape whose rows begin at `first_row`.
constexpr std::uint64_t new_year_count_of_row(std::uint64_t first_row /* bytes */) {
  return row_lead + static_cast<std::uint64_t>(new_year_offset_of_row(first_row));
}
struct day_row_layout {
  std::array<std::uint16_t, year_shape_count> first_row;  // in bytes
  std::size_t rows;
};
consteval day_row_layout make_day_row_layout() {
  day_row_layout layout{};
  std::size_t next = 0;
  for (const std::uint8_t offset : {1, 2, 4, 6}) {
    for (std::size_t shape = 0; shape < year_shape_count; ++shape) {
      if (year_shape_keys_of_cases[shape].offset != offset) continue;
      while (new_year_offset_of_row(next * sizeof(day_row)) != offset) ++next;
      layout.first_row[shape] = static_cast<std::uint16_t>(next * sizeof(day_row));
      next += rows_per_shape;
    }
  }
  layout.rows = next;
  return layout;
}
inline constexpr day_row_layout day_row_places = make_day_row_layout();

using day_row_table = std::array<day_row, day_row_places.rows>;
consteval day_row_table make_day_rows() {
  day_row_table table{};
  for (std::size_t shape = 0; shape < year_shape_count; ++shape) {
    for (std::int32_t row = 0; row < rows_per_shape; ++row) {
      day_row& at =
          table[day_row_places.first_row[shape] / sizeof(day_row) + static_cast<std::size_t>(row)];
      const std::int32_t first = row * row_days;
      const day_of_shape start = plain_day_of_shape(year_shape_keys_of_cases[shape], first);
      at.from = no_month_start;
      at.month_before = at.month_after = start.code;
      at.base_before = static_cast<std::int16_t>(first - start.day);
      for (std::int32_t since = first + 1; since < first + row_days; ++since) {
        const day_of_shape x = plain_day_of_shape(year_shape_keys_of_cases[shape], since);
        if (x.day != 1) continue;
        if (at.from != no_month_start) return day_row_table{};  // two starts: caught below
        at.from = static_cast<std::int16_t>(since);
        at.month_after = x.code;
      }
    }
  }
  return table;
}
inline constexpr day_row_table day_rows = make_day_rows();

// The conversion's slices: those of week_slice_table_of_patterns, with each
// case as the byte offset of its shape's first row in day_rows, which the
// row's address takes as it stands.
struct shape_slice {
  std::int32_t from;               // week fraction of the slice's point, or never_reached
  std::uint16_t first_row_before;  // bytes into day_rows, of the case before the point
  std::uint16_t first_row_after;   // of the case from the point on
};
QORVELIN_RECORD_SIZE(shape_slice, 8);
QORVELIN_FIELD_AT(shape_slice, from, 0);
QORVELIN_FIELD_AT(shape_slice, first_row_before, 4);
QORVELIN_FIELD_AT(shape_slice, first_row_after, 6);
using shape_slice_table = std::array<shape_slice, leap_patterns * week_slices>;
consteval std::uint16_t first_row_of_case(std::uint16_t case_code) {
  for (std::size_t shape = 0; shape < year_shape_count; ++shape) {
    const year_shape_key& key = year_shape_keys_of_cases[shape];
    if (case_code == case_code_step * key.month_table + key.offset) {
      return day_row_places.first_row[shape];
    }
  }
  return 0xffff;
}
consteval shape_slice_table make_shape_slices() {
  shape_slice_table table{};
  for (std::size_t pattern = 0; pattern < leap_patterns; ++pattern) {
    for (std::size_t slice = 0; slice < week_slices; ++slice) {
      const week_slice& at = week_slice_table_of_patterns[pattern][slice];
      table[pattern * week_slices + slice] = {at.from, first_row_of_case(at.case_code[0]),
                                              first_row_of_case(at.case_code[1])};
    }
  }
  return table;
}
inline constexpr shape_slice_table shape_slices = make_shape_slices();

// The cycle buckets name their estimate's slices by their byte offset here.
static_assert(pattern_slice_bytes == week_slices * sizeof(shape_slice));
constexpr const shape_slice* slices_of_bucket(cycle_bucket bucket) {
  return shape_slices.data() + bucket_slices(bucket) / sizeof(shape_slice);
}

// The two reads on the conversion's longest chain, each a few loads from one
// address, a comparison and conditional moves. gcc 12 first adds the row's
// offset to its base in a register of its own and then loads from that, a
// step more on the chain; here every load takes the address as base plus
// index, and the selects are conditional moves (see select_at_or_after).
//   plain: plain_first_row_of_slice, plain_month_and_day_of_row, taken in
//          constant evaluation and off x86-64
//          (calendar_bench: hebrew_date_from_day_number_chained)

// The first row of the case at the scaled place's week fraction `fraction`
// in `slice`, bytes into day_rows.
constexpr std::uint64_t plain_first_row_of_slice(const shape_slice* slices, std::uint64_t slice,
                                                 std::int32_t fraction) {
  const shape_slice& at = slices[slice];
  return fraction >= at.from ? at.first_row_after : at.first_row_before;
}
constexpr std::uint64_t first_row_of_slice(const shape_slice* slices, std::uint64_t slice,
                                           std::int32_t fraction) {
#if defined(__x86_64__)
  if (std::is_constant_evaluated()) return plain_first_row_of_slice(slices, slice, fraction);
  std::uint64_t row = 0;
  std::uint64_t after = 0;
  asm("movzwl 4(%[s],%[i],8), %k[row]\n\t"
      "movzwl 6(%[s],%[i],8), %k[after]\n\t"
      "cmpl (%[s],%[i],8), %[fraction]\n\t"
      "cmovgeq %[after], %[row]"
      : [row] "=&r"(row), [after] "=&r"(after)
      : [s] "r"(slices), [i] "r"(slice), [fraction] "r"(fraction)
      : "cc");
  return row;
#else
  return plain_first_row_of_slice(slices, slice, fraction);
#endif
}

// The month code and the day of the month of the count `since`, from the row
// `first_row` bytes after `rows`.
struct month_and_day {
  std::uint32_t month;  // [1, 14], a month code
  std::uint32_t day;    // [1, 30]
};
constexpr month_and_day plain_month_and_day_of_row(const day_row* rows, std::uint64_t first_row,
                                                   std::uint32_t since /* [0, 510] */) {
  const day_row& at = rows[first_row / sizeof(day_row)];
  const auto count = static_cast<std::int32_t>(since);
  return count >= at.from
             ? month_and_day{at.month_after, static_cast<std::uint32_t>(count - at.from + 1)}
             : month_and_day{at.month_before, static_cast<std::uint32_t>(count - at.base_before)};
}
constexpr month_and_day month_and_day_of_row(const day_row* rows, std::uint64_t first_row,
                                             std::uint32_t since /* [0, 510] */) {
#if defined(__x86_64__)
  if (std::is_constant_evaluated()) return plain_month_and_day_of_row(rows, first_row, since);
  // The days as 16-bit differences, whose upper halves are since's: 0.
  std::uint32_t month = 0;
  std::uint32_t month_after = 0;
  std::uint32_t day = 0;
  std::uint32_t day_after = 0;
  asm("movzbl 4(%[r],%[o]), %[month]\n\t"
      "movzbl 5(%[r],%[o]), %[month_after]\n\t"
      "movl %[since], %[day]\n\t"
      "leal 1(%q[since]), %[day_after]\n\t"
      "subw 2(%[r],%[o]), %w[day]\n\t"
      "subw (%[r],%[o]), %w[day_after]\n\t"
      "cmpw (%[r],%[o]), %w[since]\n\t"
      "cmovgel %[month_after], %[month]\n\t"
      "cmovgel %[day_after], %[day]"
      : [month] "=&r"(month), [month_after] "=&r"(month_after), [day] "=&r"(day),
        [day_after] "=&r"(day_after)
      : [r] "r"(rows), [o] "r"(first_row), [since] "r"(since)
      : "cc");
  return {month, day};
#else
  return plain_month_and_day_of_row(rows, first_row, since);
#endif
}

// The rows of every shape for the count `since`; a shape's first row is
// then its bytes further.
constexpr const day_row* rows_of_count(std::uint64_t since /* [0, 510] */) {
  return day_rows.data() + (since >> row_day_bits);
}

// The weekday (1 = Sunday) of the day whose count is `since`: the day number
// is whole weeks plus since - row_lead, so its remainder by 7 is that of
// since + weekday_lead, a number below 2^10, whose quotient by 7 is one
// product and a shift. The count is ready before the row's reads, and the
// day number's own remainder is longer.
//   plain: d % 7 + 1   (calendar_bench: hebrew_date_from_day_number)
inline constexpr std::uint32_t weekday_lead = 7 * ((row_lead + 6) / 7) - row_lead;  // 5
inline constexpr std::uint32_t seventh_scale =
    (1 << 16) / 7 + 1;  // x / 7 = x * it >> 16, checked below
constexpr std::uint32_t weekday_of_count(std::uint64_t since /* [0, 510] */) {
  const auto x = static_cast<std::uint32_t>(since) + weekday_lead;
  return x - 7 * (x * seventh_scale >> 16) + 1;
}
consteval bool weekdays_of_counts_hold() {
  for (std::uint32_t since = 0; since < rows_per_shape * row_days; ++since) {
    if (weekday_of_count(since) != (since + weekday_lead) % 7 + 1) return false;
  }
  return (row_lead + weekday_lead) % 7 == 0;
}
static_assert(weekdays_of_counts_hold());

// Every row holds at most one month start and gives, for every count of
// every shape, the plain date: the month code, the year and the day.
consteval bool day_rows_match_the_plain_form() {
  for (std::size_t shape = 0; shape < year_shape_count; ++shape) {
    const year_shape_key& key = year_shape_keys_of_cases[shape];
    if (key.offset == 0) return false;
    const std::int32_t length = month_start(month_start_tables[key.month_table], 13);
    for (std::int32_t since = 0; since < row_lead + key.offset + length; ++since) {
      const std::uint64_t first_row = day_row_places.first_row[shape];
      const month_and_day got =
          month_and_day_of_row(rows_of_count(static_cast<std::uint64_t>(since)), first_row,
                               static_cast<std::uint32_t>(since));
      const day_of_shape plain = plain_day_of_shape(key, since);
      if (got.month != plain.code || got.day != static_cast<std::uint32_t>(plain.day) ||
          new_year_offset_of_row(first_row) != key.offset ||
          (static_cast<std::uint64_t>(since) < new_year_count_of_row(first_row)) !=
              plain.year_before) {
        return false;
      }
    }
  }
  for (const shape_slice& slice : shape_slices) {
    if (slice.first_row_before == 0xffff || slice.first_row_after == 0xffff) return false;
  }
  return true;
}
static_assert(day_rows_match_the_plain_form());

// Every constant table hebrew_date_from_day_number reads: day_rows (466 rows,
// 18 of them unused, 2796 bytes), shape_slices (512) and cycle_bucket_entries
// (512). Its other constants are immediates.
inline constexpr std::size_t conversion_table_bytes =
    sizeof(day_rows) + sizeof(shape_slices) + sizeof(cycle_bucket_entries);
static_assert(conversion_table_bytes == 3820 && conversion_table_bytes <= 4096);

}  // namespace detail
}  // namespace qorvelin
