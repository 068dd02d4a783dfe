// hebdate's +FORMAT templates: each conversion, flag and option against the
// exact bytes, and templates of whole dates read back by the --hebrew reader.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "calendar/hebrew_date.hpp"
#include "render/host_days.hpp"
#include "tools/reading/gregorian_reading.hpp"
#include "tools/reading/hebrew_reading.hpp"
#include "tools/showing/date_template.hpp"
#include "tools/text/output_writer.hpp"
#include "tools/text/quoting.hpp"

namespace qorvelin::tools {
namespace {

std::int64_t gregorian(const char* text) {
  std::int64_t count = 0;
  std::string problem;
  EXPECT_TRUE(parse_gregorian_date(text, count, problem)) << text << ": " << problem;
  return count;
}

std::int64_t hebrew(const char* text) {
  std::int64_t count = 0;
  std::string problem;
  EXPECT_TRUE(parse_hebrew_date(text, default_millennium, count, problem))
      << text << ": " << problem;
  return count;
}

hebrew_date date_of(std::int64_t count) {
  hebrew_date date{};
  EXPECT_TRUE(hebrew_date_of_host_day(count, date)) << count;
  return date;
}

// The output's encoding and the marks asked for.
struct template_options {
  output_form form = output_form::utf8;
  template_marks marks = template_marks::ascii;
};

// Compiled as the program compiles it for such an output.
bool compiled(date_template& t, std::string_view format, template_options options,
              std::string& problem) {
  return t.compile(format, options.marks, problem) &&
         (options.form == output_form::utf8 || t.fits_windows_1255(problem));
}

// The day's text, written through the output writer as the program writes it.
bool written_text(date_template& t, std::int64_t count, template_options options, std::string& out,
                  std::string& problem) {
  std::vector<text_run> runs;
  if (!t.write(date_of(count), count, runs, problem)) return false;
  output_writer writer(nullptr, options.form);
  writer.field(runs);
  out.assign(writer.gathered());
  return true;
}

// False with `problem` when the template is refused or cannot write the day.
bool written(std::string_view format, template_options options, std::int64_t count,
             std::string& out, std::string& problem) {
  date_template t;
  return compiled(t, format, options, problem) && written_text(t, count, options, out, problem);
}

constexpr template_options utf8_ascii{};
constexpr template_options utf8_hebrew{output_form::utf8, template_marks::hebrew};
constexpr template_options cp1255_ascii{output_form::windows_1255, template_marks::ascii};
constexpr template_options cp1255_hebrew{output_form::windows_1255, template_marks::hebrew};

struct template_case {
  std::int64_t count;
  const char* format;
  template_options options;
  std::string expected;  // bytes
};

TEST(date_template, conversions_flags_and_options) {
  const std::int64_t nisan_15 = gregorian("2025-04-13");   // Sunday 15 Nisan 5785
  const std::int64_t nisan_8 = gregorian("2025-04-06");    // Sunday 8 Nisan 5785
  const std::int64_t adar_ii_1 = gregorian("2024-03-11");  // Monday 1 Adar II 5784
  const std::int64_t adar_i_30 = gregorian("2024-03-10");  // Sunday 30 Adar I 5784
  const std::int64_t year_5801 = hebrew("5801-03-05");     // 5 Kislev 5801
  const std::int64_t year_6000 = hebrew("6000-01-01");     // a whole thousand
  const std::int64_t last_day = last_shown_host_day;       // 29 Tishri 23761
  const std::vector<template_case> cases = {
      // The pieces in digits, and the month code that --hebrew reads back.
      {nisan_15, "%Y-%m-%d", utf8_ascii, "5785-07-15"},
      {adar_ii_1, "%Y-%m-%d %y", utf8_ascii, "5784-14-01 784"},
      {adar_i_30, "%m %Om %EB", utf8_ascii, "13 ו1' Adar I"},
      {year_5801, "%y|%-y|%_y|%e|%-e|%0e", utf8_ascii, "801|801|801| 5|5|05"},
      {year_6000, "%y %-y %_y", utf8_ascii, "000 0   0"},
      // Hebrew letters, and whole dates as people write them.
      {nisan_15, "%Od", utf8_ascii, "ט\"ו"},
      {nisan_15, "%OY", utf8_ascii, "ה'תשפ\"ה"},
      {nisan_15, "%Od ב%B %Oy", utf8_ascii, "ט\"ו בניסן תשפ\"ה"},
      {nisan_15, "יום %A, %Od ב%B %OY", utf8_ascii, "יום ראשון, ט\"ו בניסן ה'תשפ\"ה"},
      {nisan_15, "%d %EB %Y", utf8_ascii, "15 Nisan 5785"},
      {adar_ii_1, "%Od ב%B %Oy", utf8_ascii, "א' באדר ב' תשפ\"ד"},
      {adar_ii_1, "%A %Oe %Om %EA", utf8_ascii, "שני א' ו2' Monday"},
      {nisan_8, "%Od %Om", utf8_ascii, "ח' ז'"},
      // The year numeral's edges: a whole thousand, and no thousands letter.
      {year_6000, "%OY|%Oy", utf8_ascii, "ו''|ו''"},
      {year_5801, "%Oy", utf8_ascii, "תת\"א"},
      {last_day, "%OY|%Oy|%Y", utf8_ascii, "|תשס\"א|23761"},
      // Flags and widths: padding counts characters, not UTF-8 bytes.
      {nisan_8, "%d|%-d|%_d|%5d|%_5d|%-5d|%05e|%5e", utf8_ascii,
       "08|8| 8|00008|    8|8|00008|    8"},
      {nisan_8, "%6Od|%8B|%-8B|%06A|%^EB|%^10EA", utf8_ascii,
       "    ח'|    ניסן|ניסן|0ראשון|NISAN|    SUNDAY"},
      {nisan_8, "%7Y|%_7Y", utf8_ascii, "0005785|   5785"},
      // Marks: the Hebrew geresh and gershayim in both encodings.
      {nisan_15, "%Od %OY", utf8_hebrew, "ט\u05F4ו ה\u05F3תשפ\u05F4ה"},
      {adar_ii_1, "%B %Om %EB", utf8_hebrew, "אדר ב\u05F3 ו2\u05F3 Adar II"},
      {nisan_15, "%Od %A %OY", cp1255_ascii,
       "\xE8\x22\xE5 \xF8\xE0\xF9\xE5\xEF \xE4\x27\xFA\xF9\xF4\x22\xE4"},
      {nisan_15, "%Od %OY", cp1255_hebrew, "\xE8\xD8\xE5 \xE4\xD7\xFA\xF9\xF4\xD8\xE4"},
      // Literal text in the output encoding: a UTF-8 template written in
      // Windows-1255, a Windows-1255 template written in UTF-8.
      {nisan_15, "ב%B \u05F4\u2013", cp1255_ascii, "\xE1\xF0\xE9\xF1\xEF \xD8\x96"},
      {nisan_15, "\xE1%B", utf8_ascii, "בניסן"},
      {nisan_15, "\xE1%B", cp1255_ascii, "\xE1\xF0\xE9\xF1\xEF"},
      // The Gregorian date, through strftime.
      {nisan_15, "%:F %:A %:d %:B %:Y", utf8_ascii, "2025-04-13 Sunday 13 April 2025"},
      {nisan_8, "%:e|%-:d|%_:m|%^:a|%:b|%:j|%:D|%:x|%:y|%:w|%:U|%:W", utf8_ascii,
       " 6|6| 4|SUN|Apr|096|04/06/25|04/06/25|25|0|14|13"},
      {nisan_8, "%:F", cp1255_hebrew, "2025-04-06"},
      // %n %t %%, and what is no conversion, as it stands.
      {nisan_15, "%%d%n%t%%", utf8_ascii, "%d\n\t%"},
      {nisan_15, "%Q %Ek %OB %:H %^-Z %5:z %", utf8_ascii, "%Q %Ek %OB %:H %^-Z %5:z %"},
      {nisan_15, "%\u05D0%B", utf8_ascii, "%\u05D0ניסן"},
      {nisan_15, "", utf8_ascii, ""},
  };
  for (const template_case& c : cases) {
    std::string out, problem;
    EXPECT_TRUE(written(c.format, c.options, c.count, out, problem)) << c.format << ": " << problem;
    EXPECT_EQ(out, c.expected) << "format " << quoted(c.format) << ", day count " << c.count;
  }
}

TEST(date_template, refusals) {
  struct refusal {
    const char* format;
    template_options options;
    std::int64_t count;
    const char* problem;
  };
  const std::int64_t nisan_15 = gregorian("2025-04-13");
  const refusal cases[] = {
      {"%Od \u2721", cp1255_ascii, nisan_15, "no such character in Windows-1255"},
      {"%1025d", utf8_ascii, nisan_15, "a field width above 1024"},
      {"%:F", utf8_ascii, gregorian("10000-01-01"), "take the years 1 to 9999"},
  };
  for (const refusal& r : cases) {
    std::string out, problem;
    EXPECT_FALSE(written(r.format, r.options, r.count, out, problem)) << r.format;
    EXPECT_NE(problem.find(r.problem), std::string::npos) << r.format << ": " << problem;
  }
  std::string out, problem;
  EXPECT_TRUE(written("%1024d", utf8_ascii, nisan_15, out, problem)) << problem;
  EXPECT_EQ(out, std::string(1022, '0') + "15");
  EXPECT_TRUE(written("%:F", utf8_ascii, gregorian("9999-12-31"), out, problem)) << problem;
  EXPECT_EQ(out, "9999-12-31");
}

// ^ upper-cases every Latin letter of every name, each month code (Adar of
// a common year, Adar I and II of a leap year) and weekday, in the English
// names of both calendars: each letter the upper case of the same letter
// written without ^, whatever the letter.
TEST(date_template, upper_case_of_every_latin_name) {
  const std::pair<const char*, const char*> names[] = {{"%^EB", "%EB"}, {"%^EA", "%EA"},
                                                       {"%^:A", "%:A"}, {"%^:B", "%:B"},
                                                       {"%^:a", "%:a"}, {"%^:b", "%:b"}};
  std::set<std::string> seen;
  // Two Hebrew years, a leap one (5784) and a common one (5785): every
  // month code, weekday and Gregorian month.
  for (std::int64_t count = hebrew("5784-01-01"); count < hebrew("5786-01-01"); ++count) {
    for (const auto& [upper, plain] : names) {
      std::string shouted, written_plain, problem;
      ASSERT_TRUE(written(upper, utf8_ascii, count, shouted, problem)) << problem;
      ASSERT_TRUE(written(plain, utf8_ascii, count, written_plain, problem)) << problem;
      if (!seen.insert(written_plain).second) continue;
      std::string expected = written_plain;
      for (char& c : expected) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      EXPECT_EQ(shouted, expected) << upper << " of day count " << count;
    }
  }
  EXPECT_TRUE(seen.contains("Tammuz") && seen.contains("Adar") && seen.contains("Adar II") &&
              seen.contains("Saturday"));
  EXPECT_GE(seen.size(), 14u + 7u + 12u);
}

// Dates written as people write them read back to their day, through the
// whole range the format shows, in both encodings and with both marks.
TEST(date_template, whole_dates_read_back) {
  // The years a form cannot name: from 23000 on there is no thousands
  // letter, and 23000 itself has no letters below its thousands either.
  enum class year_letters { none, without_thousands, with_thousands };
  struct form {
    const char* format;
    year_letters letters;
  };
  const form forms[] = {{"%Y-%m-%d", year_letters::none},
                        {"%d %EB %Y", year_letters::none},
                        {"%EA %EB %-d, %Y", year_letters::none},
                        {"%Od ב%B %Oy", year_letters::without_thousands},
                        {"יום %A, %Od %B %OY", year_letters::with_thousands}};
  const template_options all_options[] = {utf8_ascii, utf8_hebrew, cp1255_ascii, cp1255_hebrew};
  std::int64_t checked = 0, failures = 0;
  for (const form& f : forms) {
    for (const template_options& options : all_options) {
      date_template t;
      std::string problem;
      ASSERT_TRUE(compiled(t, f.format, options, problem)) << problem;
      for (std::int64_t count = first_shown_host_day; count <= last_shown_host_day; count += 331) {
        const hebrew_date date = date_of(count);
        if (f.letters == year_letters::with_thousands && date.year >= 23000) continue;
        if (f.letters == year_letters::without_thousands && date.year == 23000) continue;
        std::string out;
        ASSERT_TRUE(written_text(t, count, options, out, problem)) << problem;
        std::int64_t back = 0;
        ++checked;
        if (!parse_hebrew_date(out, date.year / 1000 + 1, back, problem) || back != count) {
          if (++failures <= 10) ADD_FAILURE() << count << ": " << quoted(out) << ": " << problem;
        }
      }
    }
  }
  EXPECT_EQ(failures, 0);
  EXPECT_GT(checked, 300000);
}

}  // namespace
}  // namespace qorvelin::tools
