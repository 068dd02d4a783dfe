#pragma once
// Hebrew numerals for the day of the month and the year, written into the
// 14-byte numeral_scratch that the format routine borrows for one call.
//
//   year 5781  -> E4 27 FA F9 F4 22 E0   he ' tav shin pe " alef
//   year 5780  -> E4 27 FA F9 22 F4      pe stays 0xF4, never a final form
//   year 6000  -> E5 27 27               no letter below the thousands
//   year 23000 -> (empty)                no thousands letter beyond tav (22)
//   day 1 -> E0 27, day 11 -> E9 22 E0, day 15 -> E8 22 E5, day 16 -> E8 22 E6
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "calendar/variant.hpp"
#include "render/text_tables.hpp"

namespace qorvelin {
inline namespace QORVELIN_VARIANT {

// Arrives from the host as a raw 14-byte block and is used in place, so it is
// a plain struct of byte arrays with no padding and byte alignment. The two
// areas are disjoint: both numerals stay valid while a layout is written.
struct numeral_scratch {
  std::uint8_t day[4];    // bytes 0..3: at most 3 bytes and a zero
  std::uint8_t year[10];  // bytes 4..13: at most 8 bytes and a zero
};
static_assert(std::is_trivial_v<numeral_scratch> && std::is_standard_layout_v<numeral_scratch>);
static_assert(sizeof(numeral_scratch) == 14 && alignof(numeral_scratch) == 1);
static_assert(offsetof(numeral_scratch, day) == 0 && offsetof(numeral_scratch, year) == 4);

// Writes the year numeral at s.year with its zero byte and returns its length:
// 0 when the thousands are outside 1..22 (years 23000..23999 in the defined
// range 1000..23999), otherwise 3..8.
constexpr std::int32_t write_year_numeral(std::int32_t year, numeral_scratch& s) {
  std::uint8_t* const out = s.year;
  const std::int32_t thousands = year / 1000;  // [1, 23]
  if (thousands < 1 || thousands > 22) {
    out[0] = 0;
    return 0;
  }
  std::int32_t rest = year - 1000 * thousands;  // [0, 999]
  // The thousands letter goes by position, not value: 11 is kaf, 22 is tav.
  out[0] = numeral_letter(thousands);
  out[1] = geresh;
  std::int32_t k = 2;   // [2, 7] before the closing mark
  while (rest > 400) {  // at most twice
    out[k++] = letter_tav;
    rest -= 400;
  }
  // rest: [0, 400]
  if (rest / 100 != 0) out[k++] = hundreds_letter(rest / 100);
  if (rest % 100 / 10 != 0) out[k++] = tens_letter(rest % 100 / 10);
  if (rest % 10 != 0) out[k++] = units_letter(rest % 10);
  if (k <= 3) {
    out[k++] = geresh;  // none or one letter below the thousands
  } else {
    out[k] = out[k - 1];  // gershayim before the last letter
    out[k - 1] = gershayim;
    ++k;
  }
  out[k] = 0;
  return k;
}

// The year numeral at byte 4 of the block; its length is found at the zero
// byte (or use write_year_numeral, which returns it).
constexpr const std::uint8_t* year_numeral(std::int32_t year, numeral_scratch& s) {
  write_year_numeral(year, s);
  return s.year;
}

// Writes the numeral of `day` (1..30) at s.day with its zero byte and returns
// its length, 2 or 3. Only the day has the fixed forms for 15 and 16.
constexpr std::int32_t day_numeral(std::uint8_t day, numeral_scratch& s) {
  std::uint8_t* const out = s.day;
  if (day == 15 || day == 16) {
    const std::uint8_t* const form = day == 15 ? day_fifteen_form : day_sixteen_form;
    for (std::int32_t i = 0; i < 4; ++i) out[i] = form[i];
    return 3;
  }
  const std::int32_t tens = day / 10;   // [0, 3]
  const std::int32_t units = day % 10;  // [0, 9]
  std::int32_t k = 0;
  if (tens != 0) out[k++] = tens_letter(tens);
  if (units != 0) {
    if (k != 0) out[k++] = gershayim;
    out[k++] = units_letter(units);
  }
  if (k == 1) out[k++] = geresh;
  out[k] = 0;
  return k;
}

}  // namespace QORVELIN_VARIANT
}  // namespace qorvelin
