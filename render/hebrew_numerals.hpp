#pragma once
// Hebrew numerals for the day of the month and the year, written into the
// 14-byte numeral_scratch that the format routine borrows for one call.
//
//   year 5781  -> E4 27 FA F9 F4 22 E0   he ' tav shin pe " alef
//   year 5780  -> E4 27 FA F9 22 F4      pe stays 0xF4, never a final form
//   year 6000  -> E5 27 27               no letter below the thousands
//   year 23000 -> (empty)                no thousands letter beyond tav (22)
//   day 1 -> E0 27, day 11 -> E9 22 E0, day 15 -> E8 22 E5, day 16 -> E8 22 E6
#include <array>
#include <cstddef>
#include <cstdint>

#include "calendar/record_layout.hpp"
#include "render/packed_text.hpp"
#include "render/text_tables.hpp"

namespace qorvelin {

// Arrives from the host as a raw 14-byte block and is used in place, so it is
// a plain struct of byte arrays with no padding and byte alignment. The two
// areas are disjoint: both numerals stay valid while a layout is written.
struct numeral_scratch {
  std::uint8_t day[4];    // bytes 0..3: at most 3 bytes and a zero
  std::uint8_t year[10];  // bytes 4..13: at most 8 bytes and a zero
};
QORVELIN_RECORD_SIZE(numeral_scratch, 14);
QORVELIN_FIELD_AT(numeral_scratch, day, 0);
QORVELIN_FIELD_AT(numeral_scratch, year, 4);
static_assert(alignof(numeral_scratch) == 1, "numeral_scratch is used in place in any host block");

namespace detail {
// What follows the thousands letter and its geresh, for each remainder 0..999
// below the thousands: bits 0..47 hold the text (at most 6 bytes), bits
// 56..63 its length. Built by the rule itself, letter by letter: tavs while
// more than 400 is left, the hundreds, tens and units letters, then the
// closing mark (with at most one letter here a geresh after everything,
// otherwise a gershayim before the last letter).
consteval std::array<std::uint64_t, 1000> make_year_endings() {
  std::array<std::uint64_t, 1000> endings{};
  for (std::int32_t remainder = 0; remainder < 1000; ++remainder) {
    std::uint8_t text[6] = {};
    std::int32_t n = 0;             // [0, 6]
    std::int32_t rest = remainder;  // [0, 999]
    while (rest > 400) {            // at most twice
      text[n++] = letter_tav;
      rest -= 400;
    }
    if (rest / 100 != 0) text[n++] = hundreds_letter(rest / 100);
    if (rest % 100 / 10 != 0) text[n++] = tens_letter(rest % 100 / 10);
    if (rest % 10 != 0) text[n++] = units_letter(rest % 10);
    if (n <= 1) {
      text[n++] = geresh;
    } else {
      text[n] = text[n - 1];
      text[n - 1] = gershayim;
      ++n;
    }
    endings[static_cast<std::size_t>(remainder)] = pack_bytes(text, n) | std::uint64_t(n) << 56;
  }
  return endings;
}
inline constexpr auto year_endings = make_year_endings();

// Tens letter, gershayim, units letter; a single letter takes a geresh after
// it; 15 and 16 have their fixed forms.
consteval std::array<packed_text, 31> make_day_numerals() {
  std::array<packed_text, 31> numerals{};
  for (std::int32_t day = 1; day <= 30; ++day) {
    packed_text& numeral = numerals[static_cast<std::size_t>(day)];
    if (day == 15 || day == 16) {
      numeral = {pack_bytes(day == 15 ? day_fifteen_form : day_sixteen_form, 3), 3};
      continue;
    }
    if (day / 10 != 0) numeral.bytes |= packed_byte(tens_letter(day / 10), numeral.length++);
    if (day % 10 != 0) {
      if (numeral.length != 0) numeral.bytes |= packed_byte(gershayim, numeral.length++);
      numeral.bytes |= packed_byte(units_letter(day % 10), numeral.length++);
    }
    if (numeral.length == 1) numeral.bytes |= packed_byte(geresh, numeral.length++);
  }
  return numerals;
}
inline constexpr auto day_numerals = make_day_numerals();
}  // namespace detail

// The year numeral as a packed text: length 0 when the thousands are outside
// 1..22 (years 23000..23999 in the defined range 1000..23999), otherwise 3..8.
constexpr packed_text pack_year_numeral(std::int32_t year) {
  const std::int32_t thousands = year / 1000;  // [1, 23]
  if (thousands < 1 || thousands > 22) return {0, 0};
  const std::uint64_t ending =
      detail::year_endings[static_cast<std::size_t>(year - 1000 * thousands)];
  // The thousands letter goes by position, not value: 11 is kaf, 22 is tav.
  const std::uint64_t bytes = packed_byte(numeral_letter(thousands), 0) | packed_byte(geresh, 1) |
                              (ending & 0xFFFF'FFFF'FFFF) << 16;
  return {bytes, 2 + static_cast<std::int32_t>(ending >> 56)};
}

// The numeral of `day` (1..30) as a packed text of length 2 or 3.
constexpr packed_text pack_day_numeral(std::uint8_t day) {
  return detail::day_numerals[day];
}

// Writes the year numeral at s.year (bytes 4..12 of the block: the numeral,
// then zeros) and returns it packed.
constexpr packed_text put_year_numeral(std::int32_t year, numeral_scratch& s) {
  const packed_text numeral = pack_year_numeral(year);
  store_packed(s.year, numeral.bytes);
  s.year[8] = 0;  // the zero byte after an 8-byte numeral
  return numeral;
}

// Writes the day numeral and its zero byte at s.day (bytes 0..3) and returns
// it packed.
constexpr packed_text put_day_numeral(std::uint8_t day, numeral_scratch& s) {
  const packed_text numeral = pack_day_numeral(day);
  store_packed<4>(s.day, numeral.bytes);
  return numeral;
}

}  // namespace qorvelin
