#pragma once
// Every fixed text the HEBDATE format writes, as Windows-1255 bytes in logical
// order (first byte = first letter read = rightmost on screen). The bytes are
// spelled as numbers so that no source-file encoding can change them.
//
// Slot tables hold zero-padded texts: an entry's text runs up to its first
// zero byte, and each slot keeps at least one zero. Their packed forms and
// lengths are derived below at compile time, so callers never scan them at
// run time.
#include <array>
#include <cstdint>

#include "render/packed_text.hpp"

namespace qorvelin {

inline constexpr std::uint8_t blank_byte = 0x20;
inline constexpr std::uint8_t slash_byte = 0x2F;
inline constexpr std::uint8_t geresh = 0x27;     // ASCII apostrophe
inline constexpr std::uint8_t gershayim = 0x22;  // ASCII double quotation mark
inline constexpr std::uint8_t letter_tav = 0xFA;

// The 22 ordinary letter forms in alphabet order; numerals never use the final
// forms. Element i is the letter at position i + 1: positions 1..9 are the
// units, 10..18 the tens, 19..22 the hundreds 100..400.
inline constexpr std::uint8_t numeral_letters[22] = {
    0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8,  // alef .. tet
    0xE9, 0xEB, 0xEC, 0xEE, 0xF0, 0xF1, 0xF2, 0xF4, 0xF6,  // yod .. tsadi
    0xF7, 0xF8, 0xF9, 0xFA,                                // qof .. tav
};

// Letter at `position` (1..22) of numeral_letters.
constexpr std::uint8_t numeral_letter(std::int32_t position) {
  return numeral_letters[position - 1];
}
constexpr std::uint8_t units_letter(std::int32_t digit /* [1, 9] */) {
  return numeral_letter(digit);
}
constexpr std::uint8_t tens_letter(std::int32_t digit /* [1, 9] */) {
  return numeral_letter(9 + digit);
}
constexpr std::uint8_t hundreds_letter(std::int32_t digit /* [1, 4] */) {
  return numeral_letter(18 + digit);
}

inline constexpr std::int32_t month_name_slot = 7;
inline constexpr std::int32_t month_numeral_slot = 4;
inline constexpr std::int32_t weekday_name_slot = 6;

// Element code - 1 for month codes 1..14 (6 Adar of a common year, 13 and 14
// Adar I and Adar II). Names ending in nun use final nun (0xEF).
inline constexpr std::uint8_t month_names[14][month_name_slot] = {
    {0xFA, 0xF9, 0xF8, 0xE9},              // Tishri
    {0xE7, 0xF9, 0xE5, 0xEF},              // Cheshvan
    {0xEB, 0xF1, 0xEC, 0xE5},              // Kislev
    {0xE8, 0xE1, 0xFA},                    // Tevet
    {0xF9, 0xE1, 0xE8},                    // Shevat
    {0xE0, 0xE3, 0xF8},                    // Adar
    {0xF0, 0xE9, 0xF1, 0xEF},              // Nisan
    {0xE0, 0xE9, 0xE9, 0xF8},              // Iyar
    {0xF1, 0xE9, 0xE5, 0xEF},              // Sivan
    {0xFA, 0xEE, 0xE5, 0xE6},              // Tammuz
    {0xE0, 0xE1},                          // Av
    {0xE0, 0xEC, 0xE5, 0xEC},              // Elul
    {0xE0, 0xE3, 0xF8, 0x2D, 0xE0, 0x27},  // Adar I: "adar-alef'"
    {0xE0, 0xE3, 0xF8, 0x2D, 0xE1, 0x27},  // Adar II: "adar-bet'"
};

// Numerals follow the month code, not the month's place in a leap year; the
// two Adars of a leap year are vav with the digit 1 or 2.
inline constexpr std::uint8_t month_numerals[14][month_numeral_slot] = {
    {0xE0, 0x27},       {0xE1, 0x27},       {0xE2, 0x27},       {0xE3, 0x27},       {0xE4, 0x27},
    {0xE5, 0x27},       {0xE6, 0x27},       {0xE7, 0x27},       {0xE8, 0x27},       {0xE9, 0x27},
    {0xE9, 0xE0, 0x27}, {0xE9, 0xE1, 0x27}, {0xE5, 0x31, 0x27}, {0xE5, 0x32, 0x27},
};

// Element weekday - 1 for weekdays 1 = Sunday .. 7 = Saturday.
inline constexpr std::uint8_t weekday_names[7][weekday_name_slot] = {
    {0xF8, 0xE0, 0xF9, 0xE5, 0xEF},  // Sunday
    {0xF9, 0xF0, 0xE9},              // Monday
    {0xF9, 0xEC, 0xE9, 0xF9, 0xE9},  // Tuesday
    {0xF8, 0xE1, 0xE9, 0xF2, 0xE9},  // Wednesday
    {0xE7, 0xEE, 0xE9, 0xF9, 0xE9},  // Thursday
    {0xF9, 0xF9, 0xE9},              // Friday (single yod)
    {0xF9, 0xE1, 0xFA},              // Saturday
};

// Days 15 and 16 are written tet-vav and tet-zayin, never yod-he and yod-vav.
inline constexpr std::uint8_t day_fifteen_form[4] = {0xE8, 0x22, 0xE5, 0x00};
inline constexpr std::uint8_t day_sixteen_form[4] = {0xE8, 0x22, 0xE6, 0x00};

// The locale whose encodings can show Hebrew; looked up with its length, 2.
inline constexpr std::uint8_t hebrew_locale_name[3] = {0x68, 0x65, 0x00};  // "he"
inline constexpr std::int32_t hebrew_locale_name_length = 2;

// What a field with no room for any part of the year takes in the year's place
// (render/hebdate_layouts.hpp: no_year_form).
inline constexpr std::uint8_t one_blank_text[2] = {0x20, 0x00};

namespace detail {
// Each slot's text as a packed word with its length, so that the format path
// takes a table entry with one load and never measures it.
template <std::size_t count, std::size_t slot>
consteval std::array<packed_text, count> packed_slots(const std::uint8_t (&table)[count][slot]) {
  std::array<packed_text, count> texts{};
  for (std::size_t i = 0; i < count; ++i) {
    std::int32_t n = 0;
    while (n < static_cast<std::int32_t>(slot) && table[i][n] != 0) ++n;
    texts[i] = {pack_bytes(table[i], n), n};
  }
  return texts;
}
// Checked by the static_asserts below.
template <std::size_t count>
consteval bool every_slot_terminated(const std::array<packed_text, count>& texts,
                                     std::size_t slot) {
  for (const packed_text& text : texts)
    if (text.length == 0 || static_cast<std::size_t>(text.length) >= slot) return false;
  return true;
}
}  // namespace detail

inline constexpr auto month_name_texts = detail::packed_slots(month_names);
inline constexpr auto month_numeral_texts = detail::packed_slots(month_numerals);
inline constexpr auto weekday_name_texts = detail::packed_slots(weekday_names);
static_assert(detail::every_slot_terminated(month_name_texts, month_name_slot));
static_assert(detail::every_slot_terminated(month_numeral_texts, month_numeral_slot));
static_assert(detail::every_slot_terminated(weekday_name_texts, weekday_name_slot));

}  // namespace qorvelin
