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
#include "render/hebdate_format.hpp"
#include "render/hebrew_text.hpp"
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

void expect_texts(const std::vector<template_case>& cases) {
  for (const template_case& c : cases) {
    std::string out, problem;
    EXPECT_TRUE(written(c.format, c.options, c.count, out, problem)) << c.format << ": " << problem;
    EXPECT_EQ(out, c.expected) << "format " << quoted(c.format) << ", day count " << c.count;
  }
}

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
      {nisan_15, "%Q %Ek %OB %::d %:Q %::::z %", utf8_ascii, "%Q %Ek %OB %::d %:Q %::::z %"},
      // Flags come before the modifier: after it, the conversion is unknown.
      {nisan_8, "%-:d|%:-d|%_:e|%:_e", utf8_ascii, "6|%:-d| 6|%:_e"},
      {nisan_15, "%\u05D0%B", utf8_ascii, "%\u05D0ניסן"},
      {nisan_15, "", utf8_ascii, ""},
  };
  expect_texts(cases);
}

// Every date conversion in the Hebrew calendar, on days at the edges of the
// year and of its weeks, with the flags and widths on each kind of piece.
TEST(date_template, hebrew_date_conversions) {
  const std::int64_t nisan_15 = gregorian("2025-04-13");       // Sunday, day 193 of 5785
  const std::int64_t tishri_1 = gregorian("2024-10-03");       // Thursday 1 Tishri 5785
  const std::int64_t elul_29 = gregorian("2024-10-02");        // Wednesday, day 383 of 5784
  const std::int64_t shabbat_first = gregorian("2023-09-16");  // Saturday 1 Tishri 5784
  const std::int64_t shabbat_last = gregorian("2024-09-28");   // Saturday 25 Elul 5784
  const std::int64_t adar_ii_1 = gregorian("2024-03-11");      // Monday 1 Adar II 5784
  const std::int64_t last_day = 6589335;                       // Thursday 29 Tishri 23761
  const char* const all = "%a|%A|%b|%B|%h|%C|%d|%D|%e|%F|%g|%G|%j|%m|%q|%u|%U|%V|%w|%W|%x|%y|%Y";
  const std::vector<template_case> cases = {
      {nisan_15, all, utf8_ascii,
       "א'|ראשון|ניסן|ניסן|ניסן|5|15|15/07/785|15|5785-07-15|785|5785|193|07|3|1|28|29|0|27|"
       "ט\"ו בניסן ה'תשפ\"ה|785|5785"},
      // The year's first day, before its first Sunday and Monday: week 00;
      // its Shabbat is the year's first, ending week 01.
      {tishri_1, all, utf8_ascii,
       "ה'|חמישי|תשרי|תשרי|תשרי|5|01|01/01/785| 1|5785-01-01|785|5785|001|01|1|5|00|01|4|00|"
       "א' בתשרי ה'תשפ\"ה|785|5785"},
      // The year's last day, whose week ends in the next year: %G and %g name
      // that year, %Y and %y this one.
      {elul_29, "%j|%U|%W|%V|%G|%g|%Y|%y|%q|%u|%a", utf8_ascii,
       "383|55|55|01|5785|785|5784|784|4|4|ד'"},
      {shabbat_first, "%a|%A|%u|%w|%j|%U|%V|%G", utf8_ascii, "ש'|שבת|7|6|001|00|01|5784"},
      {shabbat_last, "%U|%W|%V|%G", utf8_ascii, "54|54|55|5784"},
      {adar_ii_1, "%b|%h|%D|%q|%u|%a|%x", utf8_ascii,
       "אדר ב'|אדר ב'|01/14/784|2|2|ב'|א' באדר ב' ה'תשפ\"ד"},
      {last_day, "%C|%y|%g|%G|%Y|%j", utf8_ascii, "23|761|761|23761|23761|029"},
      // A year without a thousands letter: %OY writes none, %x the digits.
      {last_day, "%OY|%x", utf8_ascii, "|כ\"ט בתשרי 23761"},
      // %c: the weekday, %x and the time (local midnight here).
      {nisan_15, "%c", utf8_ascii, "ראשון ט\"ו בניסן ה'תשפ\"ה 00:00:00"},
      {nisan_15, "%a %x", utf8_hebrew, "א\u05F3 ט\u05F4ו בניסן ה\u05F3תשפ\u05F4ה"},
      // Flags and widths: numbers, a signed year, composite texts.
      {nisan_15, "%-j|%5j|%_5j|%-C|%3C|%-m|%_m|%-u|%3u|%-U|%_3V", utf8_ascii,
       "193|00193|  193|5|005|7| 7|1|001|28| 29"},
      {nisan_15, "%12F|%_12F|%-F|%+F|%+12F|%+6Y|%+Y|%+4y|%+C|%+3C", utf8_ascii,
       "005785-07-15|  5785-07-15|5785-07-15|5785-07-15|+05785-07-15|+05785|5785|+785|5|+05"},
      {last_day, "%+Y|%+F|%+G", utf8_ascii, "+23761|+23761-01-29|+23761"},
      {nisan_15, "%12D|%-12D|%5a|%-5a|%^a|%#a|%#A|%#EA|%#EB|%^#EB", utf8_ascii,
       "   15/07/785|15/07/785|   א'|א'|א'|א'|ראשון|SUNDAY|NISAN|NISAN"},
  };
  expect_texts(cases);
}

// Years ending in 15 and 16 in a template are written with tet, as people
// write them; the module's field keeps yod. Each row: the year, the year in
// the template's letters, the field's spelling of it.
TEST(date_template, fifteen_and_sixteen) {
  struct year_case {
    std::int32_t year;
    const char* template_year;  // %OY
    const char* field_year;
  };
  const year_case cases[] = {
      {5715, "ה'תשט\"ו", "ה'תשי\"ה"},
      {5716, "ה'תשט\"ז", "ה'תשי\"ו"},
      {5815, "ה'תתט\"ו", "ה'תתי\"ה"},
      {5816, "ה'תתט\"ז", "ה'תתי\"ו"},
      {5615, "ה'תרט\"ו", "ה'תרי\"ה"},
      {6015, "ו'ט\"ו", "ו'י\"ה"},
      {6016, "ו'ט\"ז", "ו'י\"ו"},
      {6115, "ו'קט\"ו", "ו'קי\"ה"},
      // Not 15 or 16: 14, 17 and 115 below the hundreds stay as they are.
      {5714, "ה'תשי\"ד", "ה'תשי\"ד"},
      {5717, "ה'תשי\"ז", "ה'תשי\"ז"},
  };
  for (const year_case& c : cases) {
    const std::int64_t count = hebrew((std::to_string(c.year) + "-01-01").c_str());
    std::string out, problem;
    EXPECT_TRUE(written("%OY|%Oy|%x", utf8_ascii, count, out, problem)) << problem;
    const std::string full = c.template_year;
    const std::string below = full.substr(full.find('\'') + 1);
    EXPECT_EQ(out, full + "|" + below + "|א' בתשרי " + full) << c.year;
    // The field's year, the module's own spelling, from render.
    numeral_scratch scratch{};
    const std::int32_t length = write_year_numeral(c.year, scratch);
    std::string field_year(reinterpret_cast<const char*>(scratch.year),
                           static_cast<std::size_t>(length));
    std::string field_utf8;
    output_writer writer(nullptr, output_form::utf8);
    writer.field(std::vector<text_run>{{text_kind::windows_1255, field_year}});
    EXPECT_EQ(writer.gathered(), c.field_year) << c.year;
    // And the reader takes both.
    for (const std::string& written_year : {full, std::string(c.field_year)}) {
      std::int64_t back = 0;
      EXPECT_TRUE(parse_hebrew_date("א' תשרי " + written_year, default_millennium, back, problem))
          << written_year << ": " << problem;
      EXPECT_EQ(back, count) << written_year;
    }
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
