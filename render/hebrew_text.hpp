#pragma once
// The Hebrew text that the format writes, for code outside the format
// routine that writes or reads the same words: the numerals written into a
// numeral_scratch with their lengths, and the month names, month numerals and
// weekday names looked up by code, as bytes and as characters. A thin face
// over render/text_tables.hpp and render/hebrew_numerals.hpp, whose tables
// are the only spelling of these words.
//
//   month_name_chars(7)     "\xF0\xE9\xF1\xEF"   Nisan, final nun last
//   weekday_name_chars(6)   "\xF9\xF9\xE9"       Friday, with one yod
//   day_numeral(15, s)      3, s.day "\xE8\"\xE5" tet-vav
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "render/hebrew_numerals.hpp"
#include "render/packed_text.hpp"
#include "render/text_tables.hpp"

namespace qorvelin {

// Writes the year numeral at s.year and returns its length (0 or 3..8).
constexpr std::int32_t write_year_numeral(std::int32_t year, numeral_scratch& s) {
  return put_year_numeral(year, s).length;
}

// The year numeral at byte 4 of the block, zero-terminated.
constexpr const std::uint8_t* year_numeral(std::int32_t year, numeral_scratch& s) {
  put_year_numeral(year, s);
  return s.year;
}

// Writes the numeral of `day` (1..30) at s.day with its zero byte and returns
// its length, 2 or 3. Only the day has the fixed forms for 15 and 16.
constexpr std::int32_t day_numeral(std::uint8_t day, numeral_scratch& s) {
  return put_day_numeral(day, s).length;
}

namespace detail {
// A slot table and its packed texts, looked up by a code counted from 1.
template <std::size_t count, std::size_t slot>
struct text_table {
  const std::uint8_t (&bytes)[count][slot];
  const std::array<packed_text, count>& texts;
  constexpr const std::uint8_t* text(std::uint8_t code) const { return bytes[code - 1u]; }
  constexpr std::int32_t length(std::uint8_t code) const { return texts[code - 1u].length; }
};
inline constexpr text_table<14, month_name_slot> month_name_table{month_names, month_name_texts};
inline constexpr text_table<14, month_numeral_slot> month_numeral_table{month_numerals,
                                                                        month_numeral_texts};
inline constexpr text_table<7, weekday_name_slot> weekday_name_table{weekday_names,
                                                                     weekday_name_texts};
}  // namespace detail

// Lookups by month code 1..14 and weekday 1..7, no other codes occur: an
// entry's bytes, zero-terminated, and its length.
constexpr const std::uint8_t* month_name(std::uint8_t code) {
  return detail::month_name_table.text(code);
}
constexpr std::int32_t month_name_length(std::uint8_t code) {
  return detail::month_name_table.length(code);
}
constexpr const std::uint8_t* month_numeral(std::uint8_t code) {
  return detail::month_numeral_table.text(code);
}
constexpr std::int32_t month_numeral_length(std::uint8_t code) {
  return detail::month_numeral_table.length(code);
}
constexpr const std::uint8_t* weekday_name(std::uint8_t weekday) {
  return detail::weekday_name_table.text(weekday);
}
constexpr std::int32_t weekday_name_length(std::uint8_t weekday) {
  return detail::weekday_name_table.length(weekday);
}

// The same names as characters, for code that handles text as string_view.
inline std::string_view month_name_chars(std::uint8_t code) {
  return {reinterpret_cast<const char*>(month_name(code)),
          static_cast<std::size_t>(month_name_length(code))};
}
inline std::string_view weekday_name_chars(std::uint8_t weekday) {
  return {reinterpret_cast<const char*>(weekday_name(weekday)),
          static_cast<std::size_t>(weekday_name_length(weekday))};
}

}  // namespace qorvelin
