#pragma once
// What hebrew_date_from_day_number reads after the late molad: for each leap
// pattern, the week slices again with the case before and from each slice's
// point named by its year shape, and for each of the fourteen year shapes a
// row by sixteenths of its days, counted from the Sunday of the new-year week
// with a lead that takes in the end of the year before. Derived at compile
// time from the cases of calendar/year_cases.hpp and the month tables of
// calendar/month_starts.hpp, and checked against them day by day.
#include <array>
#include <cstddef>
#include <cstdint>

#include "calendar/calendar_types.hpp"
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
// the one after it; when it is the one after, the day lies at most 30 days
// before its 1 Tishri (the exhaustive tests find the first day of every
// year's estimate), and so in Elul (29 days) or on 30 Av, which have those
// lengths in every year: the rows hold them too, and no second year is
// computed. The lead keeps the count positive for any day up to row_lead + 1
// days before 1 Tishri, whatever the new-year offset.
//   plain: d < year.first ? the date of the year before : the date in the year
//          (calendar_bench: hebrew_date_from_day_number_chained)
inline constexpr std::int32_t row_lead = 32;
inline constexpr std::int32_t row_day_bits = 4;  // a row holds 16 days
inline constexpr std::int32_t row_days = 1 << row_day_bits;
inline constexpr std::int32_t longest_year = 385;
inline constexpr std::int32_t rows_per_shape =
    (row_lead + 6 + longest_year - 1) / row_days + 1;  // 27
inline constexpr std::int32_t elul_days = 29;
inline constexpr std::int32_t av_days = 30;
inline constexpr std::uint8_t elul_code = 12;
inline constexpr std::uint8_t av_code = 11;
static_assert(row_lead + 6 <= elul_days + av_days);

// A row of sixteen days holds at most one month's start, since no month is
// shorter than 29 days: the count at that start (or one never reached), and
// before it and from it the month and the count minus the day of the month.
// A month byte carries the month code in its low four bits and, in bit 4,
// whether the day is of the year before the estimate.
//   plain: the month from month_start_tables by the day of the year
//          (calendar_bench: hebrew_date_from_day_number_chained)
inline constexpr std::int32_t month_code_bits = 4;
inline constexpr std::uint8_t month_code_mask = (1 << month_code_bits) - 1;
inline constexpr std::int16_t no_month_start = 0x7fff;
struct day_row {
  std::int16_t from;          // `since` of the month start in the row, or no_month_start
  std::uint8_t month_before;  // code | year_before << month_code_bits, before the start
  std::uint8_t month_after;   // the same from the start on
  std::int16_t base_before;   // since minus the day of the month, before the start
  std::int16_t base_after;    // the same from the start on
};
QORVELIN_RECORD_SIZE(day_row, 8);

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
  const std::int32_t day_in_year = since - row_lead - shape.offset;  // [-38, 425]
  if (day_in_year < -elul_days) return {av_code, true, day_in_year + elul_days + av_days + 1};
  if (day_in_year < 0) return {elul_code, true, day_in_year + elul_days + 1};
  const std::int32_t length = month_start(months, 13);
  const std::int32_t t = day_in_year < length ? day_in_year : length - 1;
  const std::int32_t position = month_position_of_day(months, t);
  return {months.code[static_cast<std::size_t>(position) + 1], false,
          day_in_year - month_start(months, position) + 1};
}

using day_row_table = std::array<day_row, year_shape_count * rows_per_shape>;
consteval day_row_table make_day_rows() {
  day_row_table table{};
  for (std::size_t shape = 0; shape < year_shape_count; ++shape) {
    for (std::int32_t row = 0; row < rows_per_shape; ++row) {
      day_row& at = table[shape * rows_per_shape + static_cast<std::size_t>(row)];
      const std::int32_t first = row * row_days;
      const day_of_shape start = plain_day_of_shape(year_shape_keys_of_cases[shape], first);
      const auto month_byte = [](const day_of_shape& x) {
        return static_cast<std::uint8_t>(x.code | (x.year_before ? 1 << month_code_bits : 0));
      };
      at.from = no_month_start;
      at.month_before = at.month_after = month_byte(start);
      at.base_before = at.base_after = static_cast<std::int16_t>(first - start.day);
      for (std::int32_t since = first + 1; since < first + row_days; ++since) {
        const day_of_shape x = plain_day_of_shape(year_shape_keys_of_cases[shape], since);
        if (x.day != 1) continue;
        if (at.from != no_month_start) return day_row_table{};  // two starts: caught below
        at.from = static_cast<std::int16_t>(since);
        at.month_after = month_byte(x);
        at.base_after = static_cast<std::int16_t>(since - 1);
      }
    }
  }
  return table;
}
inline constexpr day_row_table day_rows = make_day_rows();

// The conversion's slices: those of week_slice_table_of_patterns, with each
// case as the first of its shape's rows in day_rows.
struct shape_slice {
  std::int32_t from;               // week fraction of the slice's point, or never_reached
  std::uint16_t first_row_before;  // in day_rows, of the case before the point
  std::uint16_t first_row_after;   // of the case from the point on
};
QORVELIN_RECORD_SIZE(shape_slice, 8);
using shape_slice_table = std::array<shape_slice, leap_patterns * week_slices>;
consteval std::uint16_t first_row_of_case(std::uint16_t case_code) {
  for (std::size_t shape = 0; shape < year_shape_count; ++shape) {
    const year_shape_key& key = year_shape_keys_of_cases[shape];
    if (case_code == case_code_step * key.month_table + key.offset) {
      return static_cast<std::uint16_t>(shape * rows_per_shape);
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

// The first of a leap pattern's slices in shape_slices, by the phase bucket:
// pattern_of_bucket times week_slices, so that the slice's place is one
// addition of the scaled place's top bits.
//   plain: pattern_of_year(months) * week_slices
//          (calendar_bench: hebrew_date_from_day_number_chained)
using first_slice_table = std::array<std::uint8_t, phase_buckets>;
consteval first_slice_table make_first_slices() {
  first_slice_table table{};
  for (std::size_t bucket = 0; bucket < phase_buckets; ++bucket) {
    table[bucket] = static_cast<std::uint8_t>(pattern_of_bucket[bucket] * week_slices);
  }
  return table;
}
inline constexpr first_slice_table first_slice_of_bucket = make_first_slices();

// Every row holds at most one month start and gives, for every count of
// every shape, the plain date: the month code, the year and the day.
consteval bool day_rows_match_the_plain_form() {
  for (std::size_t shape = 0; shape < year_shape_count; ++shape) {
    const year_shape_key& key = year_shape_keys_of_cases[shape];
    if (key.offset == 0) return false;
    const std::int32_t length = month_start(month_start_tables[key.month_table], 13);
    for (std::int32_t since = 0; since < row_lead + key.offset + length; ++since) {
      const day_row& row =
          day_rows[shape * rows_per_shape + static_cast<std::size_t>(since >> row_day_bits)];
      const bool after = since >= row.from;
      const std::uint8_t month = after ? row.month_after : row.month_before;
      const std::int32_t base = after ? row.base_after : row.base_before;
      const day_of_shape plain = plain_day_of_shape(key, since);
      if ((month & month_code_mask) != plain.code ||
          (month >> month_code_bits) != (plain.year_before ? 1 : 0) || since - base != plain.day) {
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

// Every constant table hebrew_date_from_day_number reads: 3024, 512 and 32
// bytes. Its other constants are immediates.
inline constexpr std::size_t conversion_table_bytes =
    sizeof(day_rows) + sizeof(shape_slices) + sizeof(first_slice_of_bucket);
static_assert(conversion_table_bytes == 3568 && conversion_table_bytes <= 4096);

}  // namespace detail
}  // namespace qorvelin
