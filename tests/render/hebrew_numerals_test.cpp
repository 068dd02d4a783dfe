// Hebrew numerals and the fixed text tables, checked against hand-written byte
// tables and, over the whole year domain, against a decoder of the letters.
#include "render/hebrew_numerals.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "render/reference.hpp"
#include "tests/render/hex_bytes.hpp"

namespace qorvelin {
namespace {

using test::hex_of;
using test::hex_of_text;

// Runs at compile time, so the numeral writer has to stay constexpr. 999 is spelled
// 400+400+100+90+9: thousands letter, its mark, five letters with 0x22 before the last, eight
// bytes in all, then the zero at index 8, which the returned length leaves out.
static_assert([] {
  numeral_scratch s{};
  return write_year_numeral(5999, s) == 8 && s.year[6] == 0x22 && s.year[7] == 0xE8 &&
         s.year[8] == 0;
}());
// Day 16 is written 9+7 (E8 22 E6), not 10+6.
static_assert([] {
  numeral_scratch s{};
  return day_numeral(16, s) == 3 && s.day[2] == 0xE6 && s.day[3] == 0;
}());

// The numeral alphabet in order: position = index + 1.
struct letter {
  std::uint8_t code;
  int value;
};
constexpr letter alphabet[22] = {
    {0xE0, 1},   {0xE1, 2},   {0xE2, 3},   {0xE3, 4},   {0xE4, 5},  {0xE5, 6},
    {0xE6, 7},   {0xE7, 8},   {0xE8, 9},   {0xE9, 10},  {0xEB, 20}, {0xEC, 30},
    {0xEE, 40},  {0xF0, 50},  {0xF1, 60},  {0xF2, 70},  {0xF4, 80}, {0xF6, 90},
    {0xF7, 100}, {0xF8, 200}, {0xF9, 300}, {0xFA, 400},
};

// Gives -1 for a byte outside the table, and that includes the marks 0x27 and 0x22, so a caller
// has to skip those before asking for a value.
int value_of(std::uint8_t code) {
  for (const letter& l : alphabet)
    if (l.code == code) return l.value;
  return -1;
}

// Units, tens and hundreds are runs of the same alphabet: tens digit n is position 9+n and
// hundreds digit n is position 18+n, so tens_letter(8) is position 17 and hundreds_letter(4) is
// position 22.
TEST(numeral_letters, alphabet_by_position) {
  for (int position = 1; position <= 22; ++position)
    EXPECT_EQ(numeral_letter(position), alphabet[position - 1].code) << position;
  EXPECT_EQ(units_letter(9), 0xE8);
  EXPECT_EQ(tens_letter(1), 0xE9);
  EXPECT_EQ(tens_letter(8), 0xF4);  // pe, not final pe
  EXPECT_EQ(hundreds_letter(4), 0xFA);
}

struct year_case {
  int year;
  const char* bytes;
};
// The thousands letter goes by position, not by value: 11000 starts with EB, the 11th letter,
// though its value is 20. The 9+6 and 9+7 spellings of days 15 and 16 do not apply to years: 5715
// ends in 10+5 (E9 22 E4).
constexpr year_case year_cases[] = {
    {5342, "E4 27 F9 EE 22 E1"},
    {5400, "E4 27 FA 27"},
    {5401, "E4 27 FA 22 E0"},
    {5715, "E4 27 FA F9 E9 22 E4"},
    {5716, "E4 27 FA F9 E9 22 E5"},
    {5780, "E4 27 FA F9 22 F4"},
    {5781, "E4 27 FA F9 F4 22 E0"},
    {5800, "E4 27 FA 22 FA"},
    {5801, "E4 27 FA FA 22 E0"},
    {5900, "E4 27 FA FA 22 F7"},
    {5999, "E4 27 FA FA F7 F6 22 E8"},
    {6000, "E5 27 27"},
    {6001, "E5 27 E0 27"},
    {10000, "E9 27 27"},
    {11000, "EB 27 27"},
    {12345, "EC 27 F9 EE 22 E4"},
    {22000, "FA 27 27"},
    {22800, "FA 27 FA 22 FA"},
    {22999, "FA 27 FA FA F7 F6 22 E8"},
    {23000, ""},
    {23761, ""},
};

TEST(year_numeral, table) {
  for (const year_case& c : year_cases) {
    numeral_scratch s;
    std::memset(&s, 0xA5, sizeof s);
    const std::uint8_t* const text = year_numeral(c.year, s);
    // Pins the scratch layout: the year text starts at byte 4, straight after the four day bytes.
    EXPECT_EQ(text, reinterpret_cast<std::uint8_t*>(&s) + 4) << c.year;
    EXPECT_EQ(hex_of_text(text), c.bytes) << c.year;
  }
}

// 23000 would need a 23rd letter and the alphabet ends at 22. The result is length 0 with a zero
// first byte, so the scratch reads as an empty text and not as leftover bytes.
TEST(year_numeral, no_thousands_letter_from_23000) {
  for (int year = 23000; year <= 23999; ++year) {
    numeral_scratch s;
    std::memset(&s, 0xA5, sizeof s);
    ASSERT_EQ(write_year_numeral(year, s), 0) << year;
    ASSERT_EQ(s.year[0], 0) << year;
  }
}

// Every year 1000..22999: thousands letter and geresh, letters below the
// thousands in falling value that add up to the rest, one closing mark in its
// place, no final forms, and the day numeral's bytes untouched.
TEST(year_numeral, whole_domain_decodes_to_the_year) {
  for (int year = 1000; year <= 22999; ++year) {
    numeral_scratch s;
    std::memset(&s, 0xA5, sizeof s);
    const int length = write_year_numeral(year, s);
    const std::uint8_t* const y = s.year;
    // The shortest is a bare thousand, 6000 (E5 27 27); the longest has five letters below the
    // thousands, as in 5999.
    ASSERT_TRUE(length >= 3 && length <= 8) << year;
    ASSERT_EQ(y[length], 0) << year;
    for (int i = 0; i < 4; ++i) ASSERT_EQ(s.day[i], 0xA5) << year;
    ASSERT_EQ(y[0], alphabet[year / 1000 - 1].code) << year;
    ASSERT_EQ(y[1], 0x27) << year;

    int marks = 0;
    int sum = 0;
    // Starts above the largest letter value, 400, so the first letter passes. Equal neighbours are
    // allowed because 800 and 900 need 400 twice.
    int previous = 1000;
    for (int i = 2; i < length; ++i) {
      if (y[i] == 0x27 || y[i] == 0x22) {
        ++marks;
        continue;
      }
      const int v = value_of(y[i]);  // -1 also for the final forms
      ASSERT_GT(v, 0) << year << " byte " << i;
      ASSERT_LE(v, previous) << year;
      previous = v;
      sum += v;
    }
    ASSERT_EQ(sum, year % 1000) << year;
    ASSERT_EQ(marks, 1) << year;
    // Takes off the thousands letter, its mark and the closing mark. 5400 has length 4, so one
    // letter, and ends in 0x27; 5401 has length 5, so two, and has 0x22 before the last.
    const int letters = length - 3;
    if (letters <= 1) {
      ASSERT_EQ(y[length - 1], 0x27) << year;
    } else {
      ASSERT_EQ(y[length - 2], 0x22) << year;
    }
  }
}

// Index 0 of the table is a filler so that the day is the index. Two-letter days take three bytes,
// which with the zero fill the day's four bytes exactly.
TEST(day_numeral, every_day) {
  constexpr const char* days[31] = {
      "",         "E0 27",    "E1 27",    "E2 27",    "E3 27",    "E4 27",    "E5 27",
      "E6 27",    "E7 27",    "E8 27",    "E9 27",    "E9 22 E0", "E9 22 E1", "E9 22 E2",
      "E9 22 E3", "E8 22 E5", "E8 22 E6", "E9 22 E6", "E9 22 E7", "E9 22 E8", "EB 27",
      "EB 22 E0", "EB 22 E1", "EB 22 E2", "EB 22 E3", "EB 22 E4", "EB 22 E5", "EB 22 E6",
      "EB 22 E7", "EB 22 E8", "EC 27",
  };
  for (int day = 1; day <= 30; ++day) {
    numeral_scratch s;
    std::memset(&s, 0xA5, sizeof s);
    const int length = day_numeral(static_cast<std::uint8_t>(day), s);
    EXPECT_EQ(hex_of(s.day, static_cast<std::size_t>(length)), days[day]) << day;
    EXPECT_EQ(s.day[length], 0) << day;
    // The year's ten bytes follow directly, so a day text one byte too long would show here.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(s.year[i], 0xA5) << day;
  }
}

// Both numerals live in one scratch at the same time. Day 29 uses all four day bytes, right up to
// the start of the year.
TEST(day_numeral, leaves_the_year_numeral_standing) {
  numeral_scratch s;
  write_year_numeral(5999, s);
  day_numeral(29, s);
  EXPECT_EQ(hex_of_text(s.year), "E4 27 FA FA F7 F6 22 E8");
  EXPECT_EQ(hex_of_text(s.day), "EB 22 E8");
}

// A slot holds its text and zeros only; the derived length matches.
template <std::size_t slot>
void expect_slot(const std::uint8_t (&entry)[slot], std::int32_t length, const char* bytes,
                 int code) {
  EXPECT_EQ(hex_of_text(entry), bytes) << code;
  // A run of n hex pairs has 3n-1 characters: "E0 27" has 5, giving 2.
  EXPECT_EQ(static_cast<std::size_t>(length), (std::string(bytes).size() + 1) / 3) << code;
  for (std::size_t i = static_cast<std::size_t>(length); i < slot; ++i)
    EXPECT_EQ(entry[i], 0) << code;
}

TEST(text_tables, every_month_code) {
  struct month_case {
    const char* name;
    const char* numeral;
  };
  // Codes 11 and 12 have two letters but just a closing 0x27, unlike day 11 with its 0x22 between
  // them. Codes 13 and 14 reuse the name and numeral letter of code 6, with a suffix on the name
  // and an ASCII 1 or 2 before the mark of the numeral.
  constexpr month_case months[14] = {
      {"FA F9 F8 E9", "E0 27"},
      {"E7 F9 E5 EF", "E1 27"},
      {"EB F1 EC E5", "E2 27"},
      {"E8 E1 FA", "E3 27"},
      {"F9 E1 E8", "E4 27"},
      {"E0 E3 F8", "E5 27"},
      {"F0 E9 F1 EF", "E6 27"},
      {"E0 E9 E9 F8", "E7 27"},
      {"F1 E9 E5 EF", "E8 27"},
      {"FA EE E5 E6", "E9 27"},
      {"E0 E1", "E9 E0 27"},
      {"E0 EC E5 EC", "E9 E1 27"},
      {"E0 E3 F8 2D E0 27", "E5 31 27"},
      {"E0 E3 F8 2D E1 27", "E5 32 27"},
  };
  for (std::uint8_t code = 1; code <= 14; ++code) {
    const month_case& c = months[code - 1];
    EXPECT_EQ(hex_of_text(month_name(code)), c.name) << int{code};
    EXPECT_EQ(hex_of_text(month_numeral(code)), c.numeral) << int{code};
    expect_slot(month_names[code - 1], month_name_length(code), c.name, code);
    expect_slot(month_numerals[code - 1], month_numeral_length(code), c.numeral, code);
  }
}

TEST(text_tables, every_weekday) {
  // Weekday 1 is Sunday and 7 is Saturday; the tables are indexed by the number less one.
  constexpr const char* names[7] = {
      "F8 E0 F9 E5 EF", "F9 F0 E9", "F9 EC E9 F9 E9", "F8 E1 E9 F2 E9",
      "E7 EE E9 F9 E9", "F9 F9 E9", "F9 E1 FA",
  };
  for (std::uint8_t weekday = 1; weekday <= 7; ++weekday) {
    EXPECT_EQ(hex_of_text(weekday_name(weekday)), names[weekday - 1]) << int{weekday};
    expect_slot(weekday_names[weekday - 1], weekday_name_length(weekday), names[weekday - 1],
                weekday);
  }
}

TEST(text_tables, fixed_texts) {
  // The byte counts here take in the closing zero, whereas hebrew_locale_name_length leaves it
  // out: three bytes, length 2.
  EXPECT_EQ(hex_of(day_fifteen_form, 4), "E8 22 E5 00");
  EXPECT_EQ(hex_of(day_sixteen_form, 4), "E8 22 E6 00");
  EXPECT_EQ(hex_of(hebrew_locale_name, 3), "68 65 00");
  EXPECT_EQ(hebrew_locale_name_length, 2);
  EXPECT_EQ(hex_of(one_blank_text, 2), "20 00");
}

}  // namespace
}  // namespace qorvelin
