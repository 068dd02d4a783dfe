#pragma once
// Where each month of a year begins, for the six month tables: 12 or 13
// months, each of the three kinds (deficient, regular or complete). Built at
// compile time from the month-length rules and checked against them; the
// conversions both ways read month and day from here, so no month is ever
// walked.
//
// Months in the order they follow each other from Tishri (position 0):
//   12 months: 1 Tishri 30, 2 Heshvan 29, 3 Kislev 30, 4 Tevet 29, 5 Shevat 30,
//              6 Adar 29, 7 Nisan 30, 8 Iyar 29, 9 Sivan 30, 10 Tammuz 29,
//              11 Av 30, 12 Elul 29
//   13 months: 1 .. 5 as above, 13 Adar I 30, 14 Adar II 29, 7 Nisan .. 12 Elul
// A deficient year takes a day from Kislev, a complete one adds one to Heshvan.
#include <array>
#include <cstdint>

namespace qorvelin {
namespace detail {

inline constexpr std::int32_t months_in_leap_year = 13;

// Month code at each position of a 12-month year and of a 13-month year; 0
// past the year's last month.
inline constexpr std::uint8_t month_codes[2][14] = {
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0},
    {1, 2, 3, 4, 5, 13, 14, 7, 8, 9, 10, 11, 12, 0},
};

// Days of the month with code `code` in a year of `kind`: the rule the
// tables are built from.
// With make_month_starts, it builds the tables.
consteval std::int32_t month_length_rule(std::uint8_t code /* [1, 14] */, std::int32_t kind) {
  switch (code) {
    case 2:
      return kind == 2 ? 30 : 29;
    case 3:
      return kind == 0 ? 29 : 30;
    case 1:
    case 5:
    case 7:
    case 9:
    case 11:
    case 13:
      return 30;
    default:
      return 29;
  }
}

// First day (0 = 1 Tishri) and code of the month at each position, stored
// one place later: entry 0 stands for a month before Tishri that begins on
// day 0 too and holds no day, so that the month before any position is read
// without a test. Past the last month, the year's length and code 0.
struct alignas(64) month_starts {
  std::array<std::uint16_t, 16> start;  // start[p + 1]: first day of position p
  std::array<std::uint8_t, 16> code;    // code[p + 1]: code of position p
};

// First day of the month at `position` (0..14).
constexpr std::int32_t month_start(const month_starts& m, std::int32_t position) {
  return m.start[static_cast<std::size_t>(position) + 1];
}

consteval month_starts make_month_starts(bool leap, std::int32_t kind) {
  month_starts m{};
  std::int32_t day = 0;
  for (std::size_t i = 0; i < 15; ++i) {
    m.start[i + 1] = static_cast<std::uint16_t>(day);
    const std::uint8_t code = i < 14 ? month_codes[leap][i] : 0;
    m.code[i + 1] = code;
    if (code != 0) day += month_length_rule(code, kind);
  }
  return m;
}

// Indexed by 3 * leap + kind; each table padded to 64 bytes, the step of the
// case codes (case_code_step, calendar/year_cases.hpp), so that a case code's
// table is found by clearing its offset's bits.
//   plain: no padding, 48 bytes a table   (calendar_bench: hebrew_date_from_day_number)
inline constexpr std::array<month_starts, 6> month_start_tables = {
    make_month_starts(false, 0), make_month_starts(false, 1), make_month_starts(false, 2),
    make_month_starts(true, 0),  make_month_starts(true, 1),  make_month_starts(true, 2),
};

static_assert(sizeof(month_starts) == 64);

// Position of the month with code `code` in a year with or without Adar I;
// -1 for a code outside 1..14 or a month the year does not have.
constexpr std::int32_t month_position(bool leap, std::int32_t code) {
  for (std::int32_t i = 0; i < 13; ++i) {
    if (month_codes[leap][i] == code && code != 0) return i;
  }
  return -1;
}

// Position of the month holding day `day_of_year` (0 = 1 Tishri): no month is
// shorter than 29 days or longer than 30, so within a year the month is the
// day's thirtieth or the one after. [0, 12]
constexpr std::int32_t month_position_of_day(const month_starts& m,
                                             std::int32_t day_of_year /* [0, length - 1] */) {
  const std::uint32_t guess = static_cast<std::uint32_t>(day_of_year) / 30;  // [0, 12]
  return static_cast<std::int32_t>(guess) +
         (day_of_year >= month_start(m, static_cast<std::int32_t>(guess) + 1));
}

// A year of `length` days (353..355 or 383..385): leap or common, and its
// kind, 0 deficient, 1 regular, 2 complete.
constexpr bool is_leap_length(std::int32_t length) {
  return length > 380;
}
constexpr std::int32_t kind_of_length(std::int32_t length) {
  return length - (is_leap_length(length) ? 383 : 353);
}

// The table of a year of `length` days.
constexpr const month_starts& month_starts_for_length(std::int32_t length) {
  const bool leap = is_leap_length(length);
  const std::int32_t table = (leap ? 3 : 0) + kind_of_length(length);  // [0, 5]
  return month_start_tables[static_cast<std::size_t>(table)];
}

// Each table against the month lengths stated by position, as a walk through
// the months would take them: Heshvan (1) 29, or 30 in a complete year; Kislev
// (2) 30, or 29 in a deficient year; the others alternate from Tishri 30, and
// a 13-month year starts the alternation again at Adar I (5) with 30. Then
// every day of each of the six lengths is placed in the month that holds it.
// Checked by a static_assert.
consteval bool month_start_tables_follow_the_rules() {
  for (std::int32_t length : {353, 354, 355, 383, 384, 385}) {
    const bool leap = is_leap_length(length);
    const std::int32_t kind = kind_of_length(length);
    const month_starts& m = month_starts_for_length(length);
    const std::int32_t months = leap ? months_in_leap_year : 12;
    if (m.start[0] != 0 || m.code[0] != 0 || month_start(m, 0) != 0 ||
        month_start(m, 13) != length) {
      return false;
    }
    for (std::int32_t i = 0; i < 13; ++i) {
      const auto at = static_cast<std::size_t>(i);
      std::int32_t want = (leap && i >= 5 ? i % 2 == 1 : i % 2 == 0) ? 30 : 29;
      if (i == 1) want = kind == 2 ? 30 : 29;
      if (i == 2) want = kind == 0 ? 29 : 30;
      if (i >= months) want = 0;
      if (month_start(m, i + 1) - month_start(m, i) != want) return false;
      if (i < months && month_position(leap, month_codes[leap][at]) != i) return false;
    }
    for (std::int32_t t = 0; t < length; ++t) {
      const std::int32_t i = month_position_of_day(m, t);
      if (i >= months || t < month_start(m, i) || t >= month_start(m, i + 1)) {
        return false;
      }
    }
  }
  return true;
}
static_assert(month_start_tables_follow_the_rules());
// Codes 13 and 14 only with Adar I, code 6 only without.
static_assert(month_position(false, 13) < 0 && month_position(false, 14) < 0 &&
              month_position(true, 6) < 0 && month_position(true, 0) < 0 &&
              month_position(false, 15) < 0);

}  // namespace detail
}  // namespace qorvelin
