// read_date, the one reader of an input: the record it gives for each kind
// of input, the edges of the format's range, the ordinals of hebcal's days,
// and how a message quotes what was typed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "render/host_days.hpp"
#include "tools/program/command_line.hpp"
#include "tools/reading/date_reading.hpp"
#include "tools/reading/gregorian_reading.hpp"
#include "tools/reading/hebrew_reading.hpp"
#include "tools/text/quoting.hpp"

namespace qorvelin::tools {
namespace {

options options_for(input_kind kind) {
  options o;
  o.kind = kind;
  return o;
}

struct reading_case {
  input_kind kind;
  std::string_view typed;
  reading_outcome outcome;
  double value;  // when read
  bool shown;
  host_day day;           // when read and whole, or shown
  std::string_view said;  // the hint of a read input, the message of a refused one
};

constexpr auto dates = input_kind::dates;
constexpr auto days = input_kind::day_counts;
constexpr auto hebrew = input_kind::hebrew_dates;
constexpr auto read = reading_outcome::read;
constexpr auto empty = reading_outcome::empty;
constexpr auto refused = reading_outcome::refused;

const reading_case reading_cases[] = {
    {dates, "2020-09-19", read, 22177, true, 22177, ""},
    {dates, " 2020-09-19\t", read, 22177, true, 22177, ""},  // trimmed here, not by callers
    // The format's first and last days are inside; the days beside them not.
    {dates, "1582-01-01", read, -138061, true, -138061, ""},
    {dates, "1581-12-31", read, -138062, false, -138062, ""},
    {days, "-138061", read, -138061, true, -138061, ""},
    {days, "-138061.5", read, -138061.5, false, 0, ""},
    {days, "6589335.9", read, 6589335.9, true, 6589335, ""},  // toward zero, as the module
    {days, "6589336", read, 6589336, false, 0, ""},
    {days, "-0.5", read, -0.5, true, 0, ""},
    {days, "1e300", read, 1e300, false, 0, ""},
    {hebrew, "29 Tishri 23761", read, 6589335, true, 6589335, ""},
    {hebrew, "1 Tishri 3000", read, -993588, false, -993588, ""},
    // Empty, in one outcome whatever the blanks.
    {dates, "", empty, 0, false, 0, ""},
    {days, " \t ", empty, 0, false, 0, ""},
    {hebrew, "\t", empty, 0, false, 0, ""},
    // A year no Gregorian date is likely to mean: read, with the hint; refused,
    // the hint is the message.
    {dates, "5785-01-15", read, 1397068, true, 1397068,
     "\"5785-01-15\" looks like a Hebrew date; use --hebrew"},
    {dates, "5785-13-01", refused, 0, false, 0,
     "\"5785-13-01\" looks like a Hebrew date; use --hebrew"},
    {dates, "4000-01-01", read, 745095, true, 745095, ""},
    // A refusal quotes the input as it was typed, blanks and all.
    {dates, "  2020-02-30 ", refused, 0, false, 0,
     "invalid date '  2020-02-30 ': February 2020 has 29 days"},
    {days, "12x", refused, 0, false, 0, "\"12x\": not a number"},
    {hebrew, " 1 Adar 5784", refused, 0, false, 0,
     "invalid date ' 1 Adar 5784': 5784 is a leap year, with Adar I and Adar II"},
};

TEST(date_reading, one_record_for_each_kind_of_input) {
  for (const reading_case& c : reading_cases) {
    SCOPED_TRACE(std::string(c.typed));
    const date_reading r = read_date(c.typed, options_for(c.kind));
    ASSERT_EQ(r.outcome, c.outcome);
    if (c.outcome == read) {
      EXPECT_EQ(r.value, c.value);
      EXPECT_EQ(r.shown, c.shown);
      EXPECT_EQ(r.day, c.day);
      EXPECT_EQ(r.hinted ? hint_message(c.typed) : "", c.said);
      EXPECT_TRUE(r.problem.empty());
    } else if (c.outcome == refused) {
      EXPECT_EQ(r.problem, c.said);
    }
    EXPECT_EQ(r.hebrew_read, c.kind == hebrew && c.outcome == read);
  }
  const date_reading nan = read_date("nan", options_for(days));
  EXPECT_EQ(nan.outcome, read);
  EXPECT_TRUE(std::isnan(nan.value));
  EXPECT_FALSE(nan.shown);
}

// The words for days near today, in every kind, are today's whole day.
TEST(date_reading, words_for_days_are_whole_days_in_every_kind) {
  for (const input_kind kind : {dates, days, hebrew}) {
    const date_reading today = read_date(" today", options_for(kind));
    ASSERT_EQ(today.outcome, read);
    EXPECT_EQ(today.value, static_cast<double>(today.day));
    EXPECT_EQ(read_date("tomorrow", options_for(kind)).day, today.day + 1);
    EXPECT_FALSE(today.hebrew_read);
  }
}

// The Hebrew date after reading: the one read, weekday included, or the
// calendar's for the day; none for a day the format does not show.
TEST(date_reading, hebrew_date_of_a_reading) {
  const date_reading nisan = read_date("15 Nisan 5785", options_for(hebrew));
  ASSERT_TRUE(nisan.hebrew_read);
  hebrew_date date{};
  ASSERT_TRUE(hebrew_date_of_reading(nisan, date));
  EXPECT_EQ(date.weekday, 1);  // Sunday 13 April 2025
  EXPECT_EQ(date.day, 15);
  EXPECT_EQ(date.month, 7);
  EXPECT_EQ(date.year, 5785);
  EXPECT_EQ(nisan.day, 23844);

  const date_reading gregorian = read_date("2025-04-13", options_for(dates));
  hebrew_date same{};
  ASSERT_TRUE(hebrew_date_of_reading(gregorian, same));
  EXPECT_EQ(same.year, 5785);
  EXPECT_EQ(same.month, 7);
  EXPECT_EQ(same.day, 15);
  EXPECT_EQ(same.weekday, 1);

  hebrew_date untouched{};
  for (const auto& [kind, typed] : {std::pair{dates, "1581-12-31"}, std::pair{days, "-138061.5"},
                                    std::pair{hebrew, "1 Tishri 3000"}}) {
    EXPECT_FALSE(hebrew_date_of_reading(read_date(typed, options_for(kind)), untouched)) << typed;
  }
  EXPECT_EQ(untouched.year, 0);
}

TEST(date_reading, empty_input_has_one_wording) {
  EXPECT_EQ(empty_input_message(""), "\"\": empty input");
  EXPECT_EQ(empty_input_message(" \t"), "\" \\t\": empty input");
}

// hebcal's "15th of Nisan": every day 1 to 31 with each ending. Only the
// day's own ending reads; 11th, 12th and 13th take "th" like the tens.
TEST(hebrew_input, ordinal_endings_of_every_day) {
  constexpr std::string_view ordinals[31] = {
      "1st",  "2nd",  "3rd",  "4th",  "5th",  "6th",  "7th",  "8th",  "9th",  "10th", "11th",
      "12th", "13th", "14th", "15th", "16th", "17th", "18th", "19th", "20th", "21st", "22nd",
      "23rd", "24th", "25th", "26th", "27th", "28th", "29th", "30th", "31st"};
  for (std::int32_t day = 1; day <= 31; ++day) {
    const std::string digits = std::to_string(day);
    for (const std::string_view ending : {"st", "nd", "rd", "th"}) {
      const std::string word = digits + std::string(ending);
      const std::string text = word + " of Nisan 5785";
      hebrew_date_text date;
      std::string problem;
      const bool right = word == ordinals[day - 1];
      EXPECT_EQ(parse_hebrew_date_text(text, default_millennium, date, problem), right) << text;
      if (right) {
        EXPECT_EQ(date.day, day) << text;
      }
    }
  }
}

// Every invisible format character is shown as its escapes, wherever it
// stands, so that a refused input never looks like a valid one.
TEST(quoting, invisible_format_characters_are_escaped) {
  struct invisible {
    std::string_view utf8, escapes;
  };
  const invisible cases[] = {
      {"\xC2\xAD", "\\xC2\\xAD"},  // soft hyphen
      {"\xD8\x80", "\\xD8\\x80"},
      {"\xD8\x9C", "\\xD8\\x9C"},  // Arabic number sign, ALM
      {"\xDB\x9D", "\\xDB\\x9D"},
      {"\xDC\x8F", "\\xDC\\x8F"},           // end of ayah, Syriac
      {"\xE1\xA0\x8E", "\\xE1\\xA0\\x8E"},  // Mongolian vowel sep.
      {"\xE2\x80\x8B", "\\xE2\\x80\\x8B"},
      {"\xE2\x80\x8C", "\\xE2\\x80\\x8C"},  // ZWSP, ZWNJ
      {"\xE2\x80\x8D", "\\xE2\\x80\\x8D"},
      {"\xE2\x80\x8E", "\\xE2\\x80\\x8E"},  // ZWJ, LRM
      {"\xE2\x80\xA8", "\\xE2\\x80\\xA8"},
      {"\xE2\x80\xA9", "\\xE2\\x80\\xA9"},  // U+2028, U+2029
      {"\xE2\x80\xAA", "\\xE2\\x80\\xAA"},
      {"\xE2\x81\xA0", "\\xE2\\x81\\xA0"},  // LRE, word joiner
      {"\xE2\x81\xA4", "\\xE2\\x81\\xA4"},
      {"\xE2\x81\xAF", "\\xE2\\x81\\xAF"},           // invisible plus
      {"\xEF\xBB\xBF", "\\xEF\\xBB\\xBF"},           // byte-order mark
      {"\xEF\xBF\xB9", "\\xEF\\xBF\\xB9"},           // annotation anchor
      {"\xF0\x91\x82\xBD", "\\xF0\\x91\\x82\\xBD"},  // Kaithi number sign
      {"\xF0\x9D\x85\xB3", "\\xF0\\x9D\\x85\\xB3"},  // musical begin beam
      {"\xF3\xA0\x80\x81", "\\xF3\\xA0\\x80\\x81"},  // language tag
      {"\xF3\xA0\x81\xBF", "\\xF3\\xA0\\x81\\xBF"},  // cancel tag
  };
  for (const invisible& c : cases) {
    const std::string text(c.utf8);
    const std::string escapes(c.escapes);
    EXPECT_EQ(tools::quoted(text), "\"" + escapes + "\"") << escapes;
    EXPECT_EQ(tools::quoted(text + "2020-09-19"), "\"" + escapes + "2020-09-19\"") << escapes;
    EXPECT_EQ(tools::quoted("2020" + text + "-09-19"), "\"2020" + escapes + "-09-19\"") << escapes;
    EXPECT_EQ(printable("a" + text), "a" + escapes) << escapes;
  }
  // Their neighbours that show are shown as they are.
  for (const std::string_view shown : {"\xC2\xAC", "\xC2\xAE", "\xE2\x80\x8A", "\xE2\x80\x90",
                                       "\xE2\x80\xA7", "\xE2\x80\xAF", "\xEF\xBB\xBE"}) {
    EXPECT_EQ(tools::quoted(shown), "\"" + std::string(shown) + "\"");
  }
}

// A long input is quoted to its 80th character, never inside one, and an
// ellipsis says the rest was left out.
TEST(quoting, long_input_cut_at_80_characters) {
  const std::string eighty(80, '7');
  EXPECT_EQ(tools::quoted(eighty), "\"" + eighty + "\"");
  EXPECT_EQ(tools::quoted(eighty + "8"), "\"" + eighty + "\xE2\x80\xA6\"");
  std::string alefs;  // 81 two-byte letters
  for (int i = 0; i < 81; ++i) alefs += "\xD7\x90";
  EXPECT_EQ(tools::quoted(alefs), "\"" + alefs.substr(0, 160) + "\xE2\x80\xA6\"");
  // Windows-1255 counts a byte a character; an escape is one character.
  const std::string bytes(100, '\xE0');
  std::string shown;
  for (int i = 0; i < 80; ++i) shown += "\xD7\x90";
  EXPECT_EQ(tools::quoted(bytes), "\"" + shown + "\xE2\x80\xA6\"");
  const std::string controls(81, '\x01');
  std::string escapes;
  for (int i = 0; i < 80; ++i) escapes += "\\x01";
  EXPECT_EQ(tools::quoted(controls), "\"" + escapes + "\xE2\x80\xA6\"");
  // A line of a megabyte makes a message of a line.
  const std::string huge(1'000'000, 'x');
  EXPECT_LT(refusal_message(huge, "not a date").size(), 120U);
}

}  // namespace
}  // namespace qorvelin::tools
