// hebdate's reading of inputs: Hebrew dates read back from the fields the
// loaded module writes, every refusal, Gregorian dates and the quoting of
// what the user typed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#if !defined(_WIN32)
#include <iconv.h>
#endif

#include "calendar/hebrew_date.hpp"
#include "render/format_request.hpp"
#include "render/hebdate_format.hpp"
#include "render/host_days.hpp"
#include "tests/module/module_fixture.hpp"
#include "tools/program/command_line.hpp"
#include "tools/reading/date_reading.hpp"
#include "tools/reading/gregorian_reading.hpp"
#include "tools/reading/hebrew_reading.hpp"
#include "tools/text/quoting.hpp"
#include "tools/text/text_encoding.hpp"

namespace qorvelin::tools {
namespace {

// UTF-8 of the module's Windows-1255 bytes (Hebrew letters and ASCII), with
// the ASCII geresh and gershayim or the Hebrew ones.
std::string utf8_of(std::string_view field, bool hebrew_marks) {
  std::string out;
  for (const char c : field) {
    const auto b = static_cast<unsigned char>(c);
    char32_t code = b;
    if (b >= 0xE0 && b <= 0xFA) code = 0x05D0 + (b - 0xE0);
    if (hebrew_marks && c == '\'') code = 0x05F3;
    if (hebrew_marks && c == '"') code = 0x05F4;
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

// The last word of a field: its year, when it has one.
std::string_view last_word(std::string_view field) {
  return field.substr(field.rfind(' ') + 1);
}

bool has_thousands_letter(std::string_view year) {
  return year.size() >= 3 && static_cast<unsigned char>(year[0]) >= 0xE0 && year[1] == '\'';
}

class hebrew_fields_test : public test::loaded_module_test {
 protected:
  void SetUp() override {
    test::loaded_module_test::SetUp();
    host.pool().keep_books(false);  // millions of calls
  }

  std::string field(std::int64_t count, std::int32_t width) {
    double value = static_cast<double>(count);
    char output[hebdate_max_width];
    format_request request{};
    request.width = width;
    request.value = &value;
    request.output = output;
    request.output_length = -1;
    request.flags = request_validate;
    EXPECT_EQ(module->format_value(request), status_done);
    return {output, static_cast<std::size_t>(request.output_length)};
  }

  // Parses `text` and counts a failure unless it names the day `count`.
  void expect_day(std::string_view text, std::int32_t millennium, std::int64_t count) {
    std::int64_t got = 0;
    std::string problem;
    if (parse_hebrew_date(text, millennium, got, problem) && got == count) return;
    if (++failures_ <= 10) {
      ADD_FAILURE() << "day " << count << ": " << quoted(text) << " gives "
                    << (problem.empty() ? std::to_string(got) : problem);
    }
  }

  std::int64_t failures_ = 0;
};

// Every width-24 field of the range whose year keeps its thousands letter
// reads back to its day, in Windows-1255 and in UTF-8 with either kind of
// marks; so does every field of the years 5000 to 5999 that lost it. Fields
// of later years that lost it read back with their millennium named.
TEST_F(hebrew_fields_test, every_width_24_field_reads_back) {
  std::int64_t with_thousands = 0, sixth_without = 0, later_without = 0, without_year = 0;
  for (std::int64_t count = first_shown_host_day; count <= last_shown_host_day; ++count) {
    const std::string f = field(count, 24);
    const std::string_view year = last_word(f);
    hebrew_date date{};
    ASSERT_TRUE(hebrew_date_of_host_day(count, date));
    if (date.year >= 23000) {  // the format writes no year
      ++without_year;
      continue;
    }
    std::int32_t millennium = default_millennium;
    if (has_thousands_letter(year)) {
      ++with_thousands;
    } else if (date.year < 6000) {
      ++sixth_without;
    } else {
      ++later_without;
      millennium = date.year / 1000 + 1;
    }
    expect_day(f, millennium, count);
    if (count % 5 == 0) {
      expect_day(utf8_of(f, false), millennium, count);
      expect_day(utf8_of(f, true), millennium, count);
    }
  }
  EXPECT_EQ(failures_, 0);
  EXPECT_GT(with_thousands, 6000000);
  EXPECT_GT(sixth_without, 0);
  EXPECT_GT(later_without, 0);
  EXPECT_EQ(without_year, last_shown_host_day - 6311367 + 1);  // from 1 Tishri 23000
}

// Widths 14 to 23, every 61st day: fields that hold the whole year or the
// year without its thousands read back, in the year's own millennium; a bare
// tail (פ"ד) names another year, and a whole thousand without its letter
// (a lone geresh) none.
TEST_F(hebrew_fields_test, narrower_fields_read_back) {
  std::int64_t checked = 0;
  for (std::int64_t count = first_shown_host_day; count < 6311367; count += 61) {
    hebrew_date date{};
    ASSERT_TRUE(hebrew_date_of_host_day(count, date));
    std::string full(last_word(field(count, 24)));
    if (!has_thousands_letter(full)) continue;
    const std::string shortened = full.substr(2);
    if (shortened == "'") continue;  // a whole thousand: nothing is left of ו''
    for (std::int32_t width = 14; width < 24; ++width) {
      const std::string f = field(count, width);
      const std::string_view year = last_word(f);
      if (year != full && year != shortened) continue;
      ++checked;
      expect_day(f, date.year / 1000 + 1, count);
    }
  }
  EXPECT_EQ(failures_, 0);
  EXPECT_GT(checked, 500000);
}

struct form_case {
  const char* text;
  std::int32_t year, month, day, weekday;
};

// The forms a person writes, as parsed; the day itself is checked below.
const form_case form_cases[] = {
    {"5785-07-15", 5785, 7, 15, 0},
    {"5784-14-1", 5784, 14, 1, 0},
    {"5785/7/15", 5785, 7, 15, 0},  // / throughout, as Gregorian dates take it
    {"15 Nisan 5785", 5785, 7, 15, 0},
    {"15 NISSAN 5785", 5785, 7, 15, 0},
    {"Nisan 15, 5785", 5785, 7, 15, 0},
    {"1 Adar II 5784", 5784, 14, 1, 0},
    {"1 Adar I 5784", 5784, 13, 1, 0},
    {"1 Adar1 5784", 5784, 13, 1, 0},
    {"1 adar-ii 5784", 5784, 14, 1, 0},
    {"Adar 2 14 5784", 5784, 14, 14, 0},
    {"Adar 1 5785", 5785, 6, 1, 0},  // Adar, day 1: no day is left for Adar I
    {"30 Cheshvan 5784", 5784, 2, 30, 0},
    {"30 heshvan 5784", 5784, 2, 30, 0},
    {"1 Tishrei 5785", 5785, 1, 1, 0},
    {"1 Tishri 5785", 5785, 1, 1, 0},
    {"9 Menachem Av 5785", 5785, 11, 9, 0},
    {"Saturday 1 Tishri 5781", 5781, 1, 1, 7},
    // hebcal's spellings, Sephardic and Ashkenazic, and its sentence
    {"15 Sh'vat 5786", 5786, 5, 15, 0},
    {"15 Sh\xE2\x80\x99vat 5786", 5786, 5, 15, 0},  // U+2019
    {"15 SHVAT 5786", 5786, 5, 15, 0},
    {"15th of Sh'vat, 5786", 5786, 5, 15, 0},
    {"1st of Adar II, 5784", 5784, 14, 1, 0},
    {"2nd of Iyyar, 5784", 5784, 8, 2, 0},
    {"3rd of Teves, 5785", 5785, 4, 3, 0},
    {"Mon, 22nd of Tamuz, 5784", 5784, 10, 22, 2},
    {"11th of Teyves, 5784", 5784, 4, 11, 0},
    {"12 Mar Cheshvan 5785", 5785, 2, 12, 0},
    {"12 Marcheshvan 5785", 5785, 2, 12, 0},
    {"12 Cheshvon 5785", 5785, 2, 12, 0},
    {"1 Adar Beit 5784", 5784, 14, 1, 0},
    {"1 Adar Beis 5784", 5784, 14, 1, 0},
    {"1 Adar Aleph 5784", 5784, 13, 1, 0},
    {"1 Adar Alef 5784", 5784, 13, 1, 0},
    {"1 Adar Sheni 5784", 5784, 14, 1, 0},
    {"1 Veadar 5784", 5784, 14, 1, 0},
    {"30th of Odor Aleph, 5784", 5784, 13, 30, 0},
    {"25th of Odor Beis, 5784", 5784, 14, 25, 0},
    {"1 Odor 5785", 5785, 6, 1, 0},
    {"5 Nison 5785", 5785, 7, 5, 0},
    {"5 Iyyor 5785", 5785, 8, 5, 0},
    {"5 Sivon 5785", 5785, 9, 5, 0},
    {"9 Ov 5785", 5785, 11, 9, 0},
    // hebcal's other languages, verbatim: Romanian with ş and Ĥ, French with
    // a combining mark, Hungarian, Russian
    {"20th of Teives, 5784", 5784, 4, 20, 0},
    {"1st of Ti\xC5\x9Frei, 5785", 5785, 1, 1, 0},
    {"3rd of \xC4\xA4"
     "e\xC5\x9Fvon, 5785",
     5785, 2, 3, 0},                                // Ĥeşvon
    {"15th of \xC5\x9Evat, 5785", 5785, 5, 15, 0},  // Şvat
    {"2nd of Aior, 5785", 5785, 8, 2, 0},
    {"1st of H\xCC\xB2"
     "echvan, 5785",
     5785, 2, 1, 0},  // H̲echvan
    {"10th of \xC3\x81"
     "d\xC3\xA1r II, 5784",
     5784, 14, 10, 0},                                                                // Ádár II
    {"Mon, 20th of \xD0\xA2\xD0\xB5\xD0\xB2\xD0\xB5\xD1\x82, 5784", 5784, 4, 20, 2},  // Тевет
    {"10th of \xD0\x90\xD0\xB4\xD0\xB0\xD1\x80 II, 5784", 5784, 14, 10, 0},           // Адар II
    // ט"ו ניסן ה'תשפ"ה and its variants
    {"\xD7\x98\"\xD7\x95 \xD7\xA0\xD7\x99\xD7\xA1\xD7\x9F "
     "\xD7\x94'\xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x94",
     5785, 7, 15, 0},
    {"\xD7\x98\xD7\xB4\xD7\x95 \xD7\xA0\xD7\x99\xD7\xA1\xD7\x9F "
     "\xD7\xAA\xD7\xA9\xD7\xA4\xD7\xB4\xD7\x94",
     5785, 7, 15, 0},  // Hebrew marks, no thousands
    {"\xE8\"\xE5 \xF0\xE9\xF1\xEF \xE4'\xFA\xF9\xF4\"\xE4", 5785, 7, 15, 0},  // Windows-1255
    {"\xE8\xD8\xE5 \xE1\xF0\xE9\xF1\xEF \xFA\xF9\xF4\xD8\xE4", 5785, 7, 15, 0},  // בניסן, marks D8
    {"\xE8\"\xE5 \xF0\xE9\xF1\xEF \xE4' \xFA\xF9\xF4\"\xE4", 5785, 7, 15, 0},  // ה' תשפ"ה
    {"\xF8\xE0\xF9\xE5\xEF \xE8\"\xE5 \xF0\xE9\xF1\xEF \xE4'\xFA\xF9\xF4\"\xE4", 5785, 7, 15, 1},
    {"\xE9\xE5\xED \xE0' \xE8\"\xE5 \xF0\xE9\xF1\xEF \xFA\xF9\xF4\"\xE4", 5785, 7, 15,
     1},                                                                   // יום א'
    {"\xE0' \xE0\xE3\xF8-\xE1' \xE4'\xFA\xF9\xF4\"\xE3", 5784, 14, 1, 0},  // א' אדר-ב' ה'תשפ"ד
    {"\xE0' \xE0\xE3\xF8 \xE0' \xFA\xF9\xF4\"\xE3", 5784, 13, 1, 0},  // א' אדר א' תשפ"ד
    {"\xD7\x98\"\xD7\x95 \xD7\x91\xD6\xB0\xD6\xBC\xD7\xA0\xD6\xB4\xD7\x99\xD7\xA1\xD6\xB8\xD7\x9F "
     "\xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x94",
     5785, 7, 15, 0},  // points, and ב before the month
    {"\xD7\x98\xD7\xB4\xD7\x95 \xD7\xA0\xD6\xB4\xD7\x99\xD7\xA1\xD6\xB8\xD6\x91\xD7\x9F "
     "\xD7\x94\xD7\xB3\xD7\xAA\xD7\xA9\xD7\xA4\xD7\xB4\xD7\x94",
     5785, 7, 15, 0},  // a cantillation mark
    {"\xD7\x99\xD7\x95\xD6\xB9\xD7\x9D "
     "\xD7\xA8\xD6\xB4\xD7\x90\xD7\xA9\xD7\x81\xD7\x95\xD6\xB9\xD7\x9F, \xD7\x98\"\xD7\x95 "
     "\xD7\x91\xD6\xB0\xD6\xBC\xD7\xA0\xD6\xB4\xD7\x99\xD7\xA1\xD6\xB8\xD7\x9F "
     "\xD7\x94'\xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x94",
     5785, 7, 15, 1},  // יום and its comma
    {"\xD7\x99\xD7\x95\xD7\x9D \xD7\xA8\xD7\x90\xD7\xA9\xD7\x95\xD7\x9F, \xD7\x98\"\xD7\x95 "
     "\xD7\x91\xD7\xA0\xD7\x99\xD7\xA1\xD7\x9F \xD7\x94'\xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x94",
     5785, 7, 15, 1},
    {"\xD7\x90' \xD7\x91\xD7\x90\xD7\x93\xD7\xA8 \xD7\x91' \xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x93",
     5784, 14, 1, 0},
    {"\xD7\x90' \xD7\x90\xD7\x93\xD7\xA8\xD6\xBE\xD7\x91' \xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x93", 5784,
     14, 1, 0},  // maqaf
    {"\xD7\x98\xE2\x80\x9D\xD7\x95 \xD7\xA0\xD7\x99\xD7\xA1\xD7\x9F "
     "\xD7\x94\xE2\x80\x99\xD7\xAA\xD7\xA9\xD7\xA4\xE2\x80\x9D\xD7\x94",
     5785, 7, 15, 0},  // typographic marks
    {"\xE2\x80\x8F\xD7\x98\"\xD7\x95 \xD7\xA0\xD7\x99\xD7\xA1\xD7\x9F "
     "\xE2\x81\xA7\xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x94\xE2\x81\xA9",
     5785, 7, 15, 0},  // bidirectional controls
    {"\xD7\x9B\xD7\xB4\xD7\x90 \xD7\x90\xD6\xB7\xD7\x93\xD6\xB8\xD7\xA8 \xD7\x90\xD7\xB3 "
     "\xD7\xAA\xD7\xA9\xD7\xA4\xD7\xB4\xD7\x93",
     5784, 13, 21, 0},  // as hebcal --lang he writes it
    {"\xD7\x98\"\xD7\x95 \xD7\x95\xD7\x90\xD7\x93\xD7\xA8 \xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x93", 5784,
     14, 15, 0},
    {"\xE8\"\xE5 \xE1\xCC\xF0\xC4\xE9\xF1\xC8\xEF \xFA\xF9\xF4\"\xE4", 5785, 7, 15,
     0},                                                                 // Windows-1255 points
    {"\xE0' \xE0\xE3\xF8\xCE\xE1' \xFA\xF9\xF4\"\xE3", 5784, 14, 1, 0},  // Windows-1255 maqaf
    {"\xE0' \xFA\xF9\xF8\xE9 \xE5''", 6000, 1, 1, 0},                    // ו'': 6000
    {"\xE0' \xFA\xF9\xF8\xE9 \xE9'\xE0'", 10001, 1, 1, 0},               // י'א': yod is 10
    {"\xE0' \xFA\xF9\xF8\xE9 \xEB'\xE0'", 11001, 1, 1, 0},               // כ'א': kaf is 11
};

TEST(hebrew_input, forms) {
  for (const form_case& c : form_cases) {
    hebrew_date_text date;
    std::string problem;
    ASSERT_TRUE(parse_hebrew_date_text(c.text, default_millennium, date, problem))
        << quoted(c.text) << ": " << problem;
    EXPECT_EQ(date.year, c.year) << quoted(c.text);
    EXPECT_EQ(date.month, c.month) << quoted(c.text);
    EXPECT_EQ(date.day, c.day) << quoted(c.text);
    EXPECT_EQ(date.weekday, c.weekday) << quoted(c.text);
  }
}

// What hebcal writes, in English with both spellings and in pointed Hebrew,
// names the day hebcal gave beside it.
TEST(hebrew_input, hebcal_output_reads_back) {
  std::ifstream in(QORVELIN_TEST_DATA_DIR "/hebcal_dates.txt");
  std::int32_t lines = 0, hebrew = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    ++lines;
    const std::string gregorian = line.substr(0, 10), text = line.substr(11);
    if (static_cast<unsigned char>(text[0]) >= 0x80) ++hebrew;
    std::int64_t wanted = 0, got = 0;
    std::string problem;
    ASSERT_TRUE(parse_gregorian_date(gregorian, wanted, problem)) << line;
    EXPECT_TRUE(parse_hebrew_date(text, default_millennium, got, problem))
        << line << ": " << problem;
    EXPECT_EQ(got, wanted) << line;
  }
  EXPECT_EQ(lines, 20);
  EXPECT_EQ(hebrew, 8);
}

TEST(hebrew_input, millennium_for_years_without_thousands) {
  const char* text = "\xE0' \xFA\xF9\xF8\xE9 \xFA\xF9\xF4\"\xE0";  // א' תשרי תשפ"א
  hebrew_date_text date;
  std::string problem;
  ASSERT_TRUE(parse_hebrew_date_text(text, 6, date, problem));
  EXPECT_EQ(date.year, 5781);
  ASSERT_TRUE(parse_hebrew_date_text(text, 7, date, problem));
  EXPECT_EQ(date.year, 6781);
  // A thousands letter wins over the millennium.
  ASSERT_TRUE(
      parse_hebrew_date_text("\xE0' \xFA\xF9\xF8\xE9 \xE4'\xFA\xF9\xF4\"\xE0", 9, date, problem));
  EXPECT_EQ(date.year, 5781);
}

TEST(hebrew_input, known_days) {
  struct known {
    const char* text;
    std::int64_t count;
  };
  const known days[] = {
      {"1 Tishri 5781", 22177},    // 2020-09-19
      {"16 Adar II 5784", 23461},  // 2024-03-26
      {"15 Adar I 5784", 23430},   // 2024-02-24
      {"15 Nisan 5780", 22014},    // 2020-04-09
      {"30 Kislev 5783", 23003},   // 2022-12-24: 5783 is complete, Kislev has 30 days
      {"1 Tishri 5800", 29116},    // 2039-09-19
      {"1 Tishri 6000", 102175},
      {"29 Tishri 23761", 6589335},  // the format's last day
      {"Tuesday 16 Adar II 5784", 23461},
      {"\xD7\x98\"\xD7\x95 \xD7\x91\xD7\xA0\xD7\x99\xD7\xA1\xD7\x9F "
       "\xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x94",
       23844},  // 2025-04-13, as a date is written
      {"\xD7\x99\xD7\x95\xD7\x9D \xD7\xA8\xD7\x90\xD7\xA9\xD7\x95\xD7\x9F, \xD7\x98\"\xD7\x95 "
       "\xD7\x91\xD7\xA0\xD7\x99\xD7\xA1\xD7\x9F \xD7\x94'\xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x94",
       23844},
      {"15 Nisan 5785", 23844},
      {"5785-07-15", 23844},
      {"\xD7\x90' \xD7\x91\xD7\x90\xD7\x93\xD7\xA8 \xD7\x91' \xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x93",
       23446},  // 2024-03-11
      {"\xD7\xA9\xD7\x91\xD7\xAA \xD7\x90' \xD7\xAA\xD7\xA9\xD7\xA8\xD7\x99 "
       "\xD7\x94'\xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x90",
       22177},  // the module's own fields
      {"\xD7\xA9\xD7\x9C\xD7\x99\xD7\xA9\xD7\x99 \xD7\x98\"\xD7\x96 "
       "\xD7\x90\xD7\x93\xD7\xA8-\xD7\x91' \xD7\x94'\xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x93",
       23461},
      // The year's thousands as ה without a geresh, as hdate writes it:
      // כ"ב בטבת התשפ"ז, י"ח בתשרי התשט"ו
      {"\xD7\x9B\"\xD7\x91 \xD7\x91\xD7\x98\xD7\x91\xD7\xAA "
       "\xD7\x94\xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x96",
       24472},  // 2027-01-01
      {"\xD7\x99\"\xD7\x97 \xD7\x91\xD7\xAA\xD7\xA9\xD7\xA8\xD7\x99 "
       "\xD7\x94\xD7\xAA\xD7\xA9\xD7\x98\"\xD7\x95",
       -1904},                                                         // 1954-10-15
      {"1 Tishri \xD7\x94\xD7\xAA\xD7\xA9\xD7\x98\"\xD7\x96", -1567},  // 1955-09-17
      // 15 and 16 in both spellings, in days and years: ט"ו and י"ה, ט"ז and י"ו
      {"\xD7\x98\"\xD7\x95 \xD7\xAA\xD7\xA9\xD7\xA8\xD7\x99 "
       "\xD7\x94'\xD7\xAA\xD7\xA9\xD7\x99\"\xD7\x94",
       -1907},  // ט"ו תשרי ה'תשי"ה, 1954-10-12
      {"\xD7\x99\"\xD7\x94 \xD7\xAA\xD7\xA9\xD7\xA8\xD7\x99 "
       "\xD7\x94\xD7\xAA\xD7\xA9\xD7\x98\"\xD7\x95",
       -1907},  // י"ה תשרי התשט"ו
      {"\xD7\x99\"\xD7\x95 \xD7\xAA\xD7\xA9\xD7\xA8\xD7\x99 "
       "\xD7\x94'\xD7\xAA\xD7\xA9\xD7\x98\"\xD7\x96",
       -1552},  // י"ו תשרי ה'תשט"ז, 1955-10-02
      {"\xD7\x98\"\xD7\x96 \xD7\xAA\xD7\xA9\xD7\xA8\xD7\x99 "
       "\xD7\x94'\xD7\xAA\xD7\xA9\xD7\x99\"\xD7\x95",
       -1552},  // ט"ז תשרי ה'תשי"ו
      // Two apostrophes for a gershayim: ט''ו בשבט תשפ''ו
      {"\xD7\x98''\xD7\x95 \xD7\x91\xD7\xA9\xD7\x91\xD7\x98 \xD7\xAA\xD7\xA9\xD7\xA4''\xD7\x95",
       24139},  // 2026-02-02
      // מר-חשון, במר-חשון, מר חשון; במנחם אב, מנחם-אב
      {"\xD7\x99 \xD7\x9E\xD7\xA8-\xD7\x97\xD7\xA9\xD7\x95\xD7\x9F "
       "\xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x95",
       24046},  // 2025-11-01
      {"\xD7\x99 \xD7\x91\xD7\x9E\xD7\xA8-\xD7\x97\xD7\xA9\xD7\x95\xD7\x9F "
       "\xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x95",
       24046},
      {"\xD7\x99 \xD7\x9E\xD7\xA8 \xD7\x97\xD7\xA9\xD7\x95\xD7\x9F "
       "\xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x95",
       24046},
      {"\xD7\x96 \xD7\x91\xD7\x9E\xD7\xA0\xD7\x97\xD7\x9D \xD7\x90\xD7\x91 "
       "\xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x94",
       23954},  // 2025-08-01
      {"\xD7\x96 \xD7\x9E\xD7\xA0\xD7\x97\xD7\x9D-\xD7\x90\xD7\x91 "
       "\xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x94",
       23954},
      // לחודש (or לחדש) before the month, שנת or בשנת before the year
      {"\xD7\x98\"\xD7\x95 \xD7\x9C\xD7\x97\xD7\x95\xD7\x93\xD7\xA9 "
       "\xD7\xA0\xD7\x99\xD7\xA1\xD7\x9F "
       "\xD7\xA9\xD7\xA0\xD7\xAA \xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x94",
       23844},  // 2025-04-13
      {"\xD7\x98\"\xD7\x95 \xD7\x9C\xD7\x97\xD7\x93\xD7\xA9 \xD7\xA0\xD7\x99\xD7\xA1\xD7\x9F "
       "\xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x94",
       23844},
      {"\xD7\x98\"\xD7\x95 \xD7\xA0\xD7\x99\xD7\xA1\xD7\x9F \xD7\x91\xD7\xA9\xD7\xA0\xD7\xAA "
       "\xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x94",
       23844},
      // Whole lines of hdate and of hebcal -d, their Gregorian date first
      {"Friday, 1 January 2027, \xD7\x9B\"\xD7\x91 \xD7\x91\xD7\x98\xD7\x91\xD7\xAA "
       "\xD7\x94\xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x96",
       24472},
      {"Friday, 1 January 2027, \xD7\x99\xD7\x95\xD7\x9D \xD7\x95', \xD7\x9B\"\xD7\x91 "
       "\xD7\x91\xD7\x98\xD7\x91\xD7\xAA \xD7\x94\xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x96",
       24472},  // hdate --yom
      {"1 January 2027, \xD7\x9B\"\xD7\x91 \xD7\x91\xD7\x98\xD7\x91\xD7\xAA "
       "\xD7\x94\xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x96",
       24472},
      {"Friday, 1 January 2027, 22 Tevet 5787", 24472},  // hdate in English
      {"Saturday, 2 January 2027, \xD7\x99\xD7\x95\xD7\x9D \xD7\xA9, \xD7\x9B\"\xD7\x92 "
       "\xD7\x91\xD7\x98\xD7\x91\xD7\xAA \xD7\x94\xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x96",
       24473},  // hdate --yom on a Saturday: יום ש
      {"1.1.2027  \xD7\x9B\"\xD7\x91 \xD7\x98\xD7\x91\xD7\xAA "
       "\xD7\x94\xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x96",
       24472},  // hdate -S
      {"1/1/2025 1st of Tevet, 5785", 23742},
      {"1.1.2025 1st of Tevet, 5785", 23742},       // hebcal -e
      {"2025-01-01 1st of Tevet, 5785", 23742},     // hebcal -g
      {"1/1/2025 Wed, 1st of Tevet, 5785", 23742},  // hebcal -w
      {"2/1/2025 3rd of Sh'vat, 5785", 23773},      // the month first: 1 February
      {"1.2.2025 3rd of Sh'vat, 5785", 23773},      // the day first
      {"1/1/2025 \xD7\x90\xD7\xB3 \xD7\x98\xD6\xB5\xD7\x91\xD6\xB5\xD7\xAA "
       "\xD7\xAA\xD7\xA9\xD7\xA4\xD7\xB4\xD7\x94",
       23742},  // hebcal --lang he
  };
  for (const known& k : days) {
    std::int64_t count = 0;
    std::string problem;
    ASSERT_TRUE(parse_hebrew_date(k.text, default_millennium, count, problem))
        << k.text << ": " << problem;
    EXPECT_EQ(count, k.count) << k.text;
  }
}

struct refusal_case {
  const char* text;
  const char* problem;
};

// Every reason a text is not a day, with the words of its message.
const refusal_case refusals[] = {
    {"30 Heshvan 5784", "no such date: Heshvan 5784 has 29 days"},  // regular year
    {"30 Kislev 5784", "no such date: Kislev 5784 has 29 days"},    // a deficient year
    {"30 Tevet 5785", "no such date: Tevet 5785 has 29 days"},
    {"0 Nisan 5785", "no such date: Nisan 5785 has 30 days"},
    {"1 Adar 5784", "no such date: 5784 is a leap year, with Adar I and Adar II"},
    {"5784-06-01", "no such date: 5784 is a leap year"},
    {"1 Adar I 5785", "no such date: 5785 is a common year, with Adar only"},
    {"5785-14-01", "no such date: 5785 is a common year"},
    {"5785-15-01", "no month code 15: the codes are 1 to 14"},
    {"5785-00-01", "no month code 0"},
    {"5785/7-15", "not a Hebrew date"},  // one separator throughout
    {"1 Nisan 0", "no such date: the year 0 is outside 1 to"},
    {"1 Nisan 999999999", "no such date: the year 999999999 is outside 1 to"},
    {"Monday 15 Nisan 5785", "wrong weekday: 15 Nisan 5785 is a Sunday, not a Monday"},
    {"\xF9\xF0\xE9 \xE8\"\xE5 \xF0\xE9\xF1\xEF \xFA\xF9\xF4\"\xE4", "is a Sunday, not a Monday"},
    {"15 Nisaan 5785", "not a Hebrew date: \"Nisaan\" is not part of one"},
    {"15 Ni\xE2\x80\xAEsaan 5785",
     "not a Hebrew date: \"Ni\\xE2\\x80\\xAEsaan\" is not part of one"},
    {"\xD7\x98\"\xD7\x95 \xD7\xA0\xD6\xB4\xD7\x99\xD7\xA1\xD6\xB8\xD7\xA1\xD7\x9F "
     "\xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x94",
     "not a Hebrew date: \"\xD7\xA0\xD6\xB4\xD7\x99\xD7\xA1\xD6\xB8\xD7\xA1\xD7\x9F\" "
     "is not part of one"},
    {"\xD7\x98\"\xD7\x95 \xD7\xA0\xD7\x99\xD7\xA1\xD7\x9F\xD7\x80 "
     "\xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x94",
     "not a Hebrew date: \"\xD7\xA0\xD7\x99\xD7\xA1\xD7\x9F\xD7\x80\" is not part of "
     "one"},
    {"15 \xCC\x81 Nisan 5785", "not a Hebrew date: \"\\xCC\\x81\" is not part of one"},
    // Windows-1255, shown decoded
    {"\xE8\"\xE5 \xF0\xE9\xF1\xF1\xEF \xFA\xF9\xF4\"\xE4",
     "not a Hebrew date: \"\xD7\xA0\xD7\x99\xD7\xA1\xD7\xA1\xD7\x9F\" is not part of "
     "one"},
    {"2th of Nisan, 5785", "not a Hebrew date"},  // a wrong ordinal ending
    {"15 Mar Nisan 5785", "not a Hebrew date"},
    {"15 Veadar II 5784", "not a Hebrew date"},
    {"15 Nisan", "not a Hebrew date"},
    {"Nisan 5785", "not a Hebrew date"},
    {"15 Nisan 5785 5786", "not a Hebrew date"},
    {"\xE0\xE1\xE0 \xF0\xE9\xF1\xEF \xFA\xF9\xF4\"\xE4",
     "not a Hebrew date"},  // אבא: not a numeral
    {"15 Nisan 5785 \xE2\x98\x83", "not a Hebrew date: \"\xE2\x98\x83\" is not part of one"},
    {"", "not a Hebrew date"},
    {"1 1 1 1 1 1 1 1 1 Nisan 5785", "not a Hebrew date"},
    // A line whose two dates disagree, or whose Gregorian weekday is another
    {"Saturday, 2 January 2027, \xD7\x9B\"\xD7\x91 \xD7\x91\xD7\x98\xD7\x91\xD7\xAA "
     "\xD7\x94\xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x96",
     "the dates disagree: 22 Tevet 5787 is 2027-01-01, not 2027-01-02"},
    {"Saturday, 1 January 2027, \xD7\x9B\"\xD7\x91 \xD7\x91\xD7\x98\xD7\x91\xD7\xAA "
     "\xD7\x94\xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x96",
     "wrong weekday: 2027-01-01 is a Friday, not a Saturday"},
    {"Friday, 1 January 2027, \xD7\x99\xD7\x95\xD7\x9D \xD7\xA9', \xD7\x9B\"\xD7\x91 "
     "\xD7\x91\xD7\x98\xD7\x91\xD7\xAA \xD7\x94\xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x96",
     "wrong weekday: 22 Tevet 5787 is a Friday, not a Saturday"},  // יום ש'
    {"Friday, 1 January 2027, \xD7\x99\xD7\x95\xD7\x9D \xD7\x94', \xD7\x9B\"\xD7\x91 "
     "\xD7\x91\xD7\x98\xD7\x91\xD7\xAA \xD7\x94\xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x96",
     "wrong weekday: 22 Tevet 5787 is a Friday, not a Thursday"},  // יום ה'
    {"1/2/2025 3rd of Sh'vat, 5785",
     "the dates disagree: 3 Shevat 5785 is 2025-02-01, not 2025-01-02"},
    {"2.1.2025 3rd of Sh'vat, 5785",
     "the dates disagree: 3 Shevat 5785 is 2025-02-01, not 2025-01-02"},
    {"31.2.2025 1st of Tevet, 5785", "no such date: February 2025 has 28 days"},
    {"1/1/25 1st of Tevet, 5785", "not a Hebrew date: \"1/1/25\" is not part of one"},
    {"1/1/2025 Rosh Chodesh Tevet", "not a Hebrew date: \"Rosh\" is not part of one"},
    {"Friday, 1 January 2027", "not a Hebrew date"},
    // מר and מנחם before any other month; ה without a geresh in a day; שנת
    // with no year
    {"\xD7\x95' \xD7\x9E\xD7\xA8-\xD7\xA0\xD7\x99\xD7\xA1\xD7\x9F "
     "\xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x94",
     "not a Hebrew date"},
    {"\xD7\x96 \xD7\x9E\xD7\xA0\xD7\x97\xD7\x9D-\xD7\xA0\xD7\x99\xD7\xA1\xD7\x9F "
     "\xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x94",
     "not a Hebrew date"},
    {"\xD7\x94\xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x96 \xD7\x98\xD7\x91\xD7\xAA "
     "\xD7\xAA\xD7\xA9\xD7\xA4\"\xD7\x96",
     "not a Hebrew date"},
    {"\xD7\x9B\"\xD7\x91 \xD7\x98\xD7\x91\xD7\xAA \xD7\xA9\xD7\xA0\xD7\xAA", "not a Hebrew date"},
    {"15 Nisan 5785                                                                    "
     "            "
     "     ",
     "not a Hebrew date: too long"},
};

TEST(hebrew_input, refusals) {
  for (const refusal_case& r : refusals) {
    std::int64_t count = 0;
    std::string problem;
    const bool read = parse_hebrew_date(r.text, default_millennium, count, problem);
    EXPECT_FALSE(read) << quoted(r.text);
    EXPECT_NE(problem.find(r.problem), std::string::npos)
        << quoted(r.text) << ": " << problem << "\n  wanted " << r.problem;
  }
}

TEST(gregorian_input, century_rules_and_forms) {
  struct gregorian_case {
    const char* text;
    bool accepted;
    std::int64_t count;   // when accepted
    const char* problem;  // or, when accepted and not YYYY-MM-DD, the date as written back
  };
  const gregorian_case cases[] = {
      {"2000-02-29", true, 14669, ""},  // divisible by 400: a leap year
      {"20000229", true, 14669, ""},
      {"1900-02-29", false, 0, "no such date: February 1900 has 28 days"},
      {"19000229", false, 0, "no such date: February 1900 has 28 days"},
      {"2100-02-29", false, 0, "February 2100 has 28 days"},
      {"2024-02-29", true, 23435, ""},
      {"2023-02-29", false, 0, "February 2023 has 28 days"},
      {"2020-09-19", true, 22177, ""},
      {"1582-01-01", true, -138061, ""},
      {"1960-01-01", true, 0, ""},
      {"1959-12-31", true, -1, ""},
      // Five-digit years, past <chrono>'s own
      {"10000-01-01", true, 2936550, ""},
      {"32767-12-31", true, 11252390, ""},
      {"32768-02-29", true, 11252450, ""},
      {"20000-02-29", true, 6589034, ""},
      {"99999-12-31", true, 35808374, ""},
      {"2020-13-01", false, 0, "no month 13"},
      {"2020-00-10", false, 0, "no month 0"},
      {"2020-04-31", false, 0, "April 2020 has 30 days"},
      {"33000-02-29", false, 0, "no such date: February 33000 has 28 days"},
      {"2020-01-00", false, 0, "no such date"},
      {"2020-01-32", false, 0, "no such date: January 2020 has 31 days"},
      // One- or two-digit month and day, with - or / throughout
      {"2020-9-19", true, 22177, "2020-09-19"},
      {"2020-9-1", true, 22159, "2020-09-01"},
      {"2020/09/19", true, 22177, "2020-09-19"},
      {"2020/9/1", true, 22159, "2020-09-01"},
      {"20000/2/29", true, 6589034, "20000-02-29"},
      {"2020-9/19", false, 0, "not a date of the form"},
      {"2020/09-19", false, 0, "not a date of the form"},
      {"2020-009-19", false, 0, "not a date of the form"},
      {"2020-09-", false, 0, "not a date of the form"},
      {"2020--19", false, 0, "not a date of the form"},
      {"2020-09-19-", false, 0, "not a date of the form"},
      {"2020091", false, 0, "not a date of the form"},
      {"2020-09-1x", false, 0, "not a date of the form"},
  };
  for (const gregorian_case& c : cases) {
    std::int64_t count = 0;
    std::string problem;
    EXPECT_EQ(parse_gregorian_date(c.text, count, problem), c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_EQ(count, c.count) << c.text;
      EXPECT_EQ(iso_date_of_host_day(count), std::string(c.text).size() == 8
                                                 ? iso_date_of_host_day(c.count)
                                             : *c.problem != 0 ? std::string(c.problem)
                                                               : std::string(c.text));
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << c.text << ": " << problem;
    }
  }
  EXPECT_EQ(iso_date_of_host_day(-2088937), "-3760-09-07");  // 1 Tishri of year 1
}

// What a refusal says, whole, as GNU date says it for a date that names no
// day, with the reason kept; Hebrew reasons the same way.
TEST(gregorian_input, refusal_messages) {
  struct message_case {
    const char* text;
    bool hebrew;
    const char* message;
  };
  const message_case cases[] = {
      {"2020-01-00", false, "invalid date '2020-01-00'"},
      {"2020-02-30", false, "invalid date '2020-02-30': February 2020 has 29 days"},
      {"2020-13-01", false, "invalid date '2020-13-01': no month 13"},
      {"2020-9-x", false, "\"2020-9-x\": not a date of the form YYYY-MM-DD, YYYY/M/D or YYYYMMDD"},
      {"30 Heshvan 5784", true, "invalid date '30 Heshvan 5784': Heshvan 5784 has 29 days"},
      {"5785-15-01", true, "invalid date '5785-15-01': no month code 15: the codes are 1 to 14"},
      {"Monday 15 Nisan 5785", true,
       "invalid date 'Monday 15 Nisan 5785': wrong weekday: 15 Nisan 5785 is a Sunday, not a "
       "Monday"},
      {"15 Nisaan 5785", true,
       "\"15 Nisaan 5785\": not a Hebrew date: \"Nisaan\" is not part of one"},
  };
  for (const message_case& c : cases) {
    std::int64_t count = 0;
    std::string problem;
    ASSERT_FALSE(c.hebrew ? parse_hebrew_date(c.text, default_millennium, count, problem)
                          : parse_gregorian_date(c.text, count, problem))
        << c.text;
    EXPECT_EQ(refusal_message(c.text, problem), c.message);
  }
}

// A Hebrew date typed without --hebrew is told so: any Hebrew month name,
// alone or among other words, or a Hebrew date's form with a year no
// Gregorian date means; never a Gregorian date or another word.
TEST(hebrew_input, looks_like_a_hebrew_date) {
  struct hint_case {
    const char* text;
    bool hebrew;
  };
  const hint_case cases[] = {
      {"15 Nisan 5785", true},
      {"15th of Sh'vat, 5786", true},
      {"Nisan 5785", true},
      {"15 Mar Cheshvan", true},
      {"\xD7\x98\"\xD7\x95 \xD7\x91\xD7\xA0\xD7\x99\xD7\xA1\xD7\x9F", true},  // ט"ו בניסן
      {"5785-07-15", true},
      {"5784-13-01", true},
      {"2020-09-19", false},
      {"2020-13-01", false},
      {"4000-07-15", false},
      {"Nisan", true},
      {"\xD7\xA0\xD7\x99\xD7\xA1\xD7\x9F", true},  // ניסן
      {"Sunday", false},
      {"15 March 2020", false},
      {"12x", false},
      {"", false},
  };
  for (const hint_case& c : cases) EXPECT_EQ(looks_like_hebrew_date(c.text), c.hebrew) << c.text;
}

// A line read in place must give what the general parser gives for it, and
// take no line the general parser would read otherwise (after trimming, with
// its carriage return, or as no number).
TEST(day_count_input, plain_lines_read_in_place_as_parse_day_count_reads_them) {
  struct line_case {
    std::string_view bytes;
    std::size_t length;  // 0: left to the general parser
  };
  const line_case cases[] = {
      {"22177\n", 6},
      {"-138061\nnext", 8},
      {"-0\n", 3},
      {"0022177\n", 8},
      {"999999999999999\n", 16},
      {"-999999999999999\n", 17},
      {"1000000000000000\n", 0},  // 16 digits: more than a double holds exactly
      {"00000000000000000\n", 0},
      {"18446744073709551617\n", 0},  // would wrap 64 bits
      {"+22177\n", 0},
      {" 22177\n", 0},
      {"22177 \n", 0},
      {"22177\r\n", 0},
      {"22177", 0},  // no line end yet
      {"\n", 0},
      {"-\n", 0},
      {"--5\n", 0},
      {"22177.5\n", 0},
      {"1e3\n", 0},
      {"12x\n", 0},
  };
  for (const line_case& c : cases) {
    double value = 1234;
    EXPECT_EQ(plain_day_count_line(c.bytes, value), c.length) << quoted(c.bytes);
    if (c.length == 0) continue;
    double general = 0;
    std::string problem;
    ASSERT_TRUE(parse_day_count(c.bytes.substr(0, c.length - 1), general, problem));
    EXPECT_EQ(value, general) << quoted(c.bytes);
    EXPECT_EQ(std::signbit(value), std::signbit(general)) << quoted(c.bytes);
  }
}

// --help is a constant text: the module's dates and widths in it are held
// to the module's header here.
TEST(command_line, help_gives_the_module_s_dates_and_widths) {
  std::string help = usage_text;
  for (char& c : help) c = c == '\n' ? ' ' : c;  // sentences across line ends
  const std::string& range = outside_range_text();
  const std::string widest = std::to_string(hebdate_max_width);
  for (const std::string& said : {range.substr(range.find(", ") + 2),
                                  "default " + widest + " (the module takes 1 to " + widest,
                                  "the widths 1 to " + widest + " "}) {
    EXPECT_NE(help.find(said), std::string::npos) << said;
  }
}

TEST(quoting, escapes_what_cannot_be_shown) {
  struct quoting_case {
    std::string_view text, shown;
  };
  using namespace std::string_view_literals;
  const quoting_case cases[] = {
      {"2020-02-30", "\"2020-02-30\""},
      {"20\0x"sv, "\"20\\x00x\""},  // a NUL neither ends nor hides the text
      {"a\tb\nc\rd\x1B[0m\x7F", "\"a\\tb\\nc\\rd\\x1B[0m\\x7F\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"\xE8\"\xE5", "\"\xD7\x98\"\xD7\x95\""},          // Windows-1255, decoded
      {"\xD7\x98\"\xD7\x95", "\"\xD7\x98\"\xD7\x95\""},  // UTF-8 Hebrew as it is
      {"\xC2\x85", "\"\\xC2\\x85\""},                    // a C1 control
      // Not UTF-8 (overlong, a surrogate, past U+10FFFF, cut short), so
      // Windows-1255: the bytes with no character escaped, the first a point
      // with nothing to sit on.
      {"\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80",
       "\"\\xC0\xC2\xAF\xD7\x9D\xC2\xA0\xE2\x82\xAC\xD7\xA4\\x90\xE2\x82\xAC\xE2\x82\xAC\""},
      {"\xE2\x82", "\"\xD7\x92\xE2\x80\x9A\""},
      {"\xF9\x81\xFF\xD9", "\"\xD7\xA9\\x81\\xFF\\xD9\""},
      {"\xE0\xFD\xC8", "\"\xD7\x90\\xFD\xD6\xB8\""},  // RLM escaped, the point on its letter
      // Bidirectional controls would reorder the message around them.
      {"2020\xE2\x80\xAE-09-19", "\"2020\\xE2\\x80\\xAE-09-19\""},  // U+202E
      {"\xE2\x80\x8E\xE2\x80\x8F\xE2\x80\xAA\xE2\x81\xA6\xE2\x81\xA9\xD8\x9C",
       "\"\\xE2\\x80\\x8E\\xE2\\x80\\x8F\\xE2\\x80\\xAA\\xE2\\x81\\xA6\\xE2\\x81\\xA9\\xD8\\x9C\""},
      // A combining mark first, and after its letter.
      {"\xD6\xB8\xD7\x90\xD6\xB8", "\"\\xD6\\xB8\xD7\x90\xD6\xB8\""},
      {"\xCC\x81"
       "e",
       "\"\\xCC\\x81e\""},
  };
  for (const quoting_case& c : cases) EXPECT_EQ(quoted(c.text), c.shown) << c.shown;
  EXPECT_EQ(quoted("2020-01-00", '\''), "'2020-01-00'");
  for (const std::string_view bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"}) {
    EXPECT_EQ(utf8_sequence_length(bad), 0U) << quoted(bad);
  }
}

// Others' text around a path: its backslashes stay, what would garble the
// terminal or reorder the line does not. A message in Windows-1255 keeps the
// characters the code page has.
TEST(quoting, printable_text_and_messages_in_windows_1255) {
  struct text_case {
    std::string_view text, shown;
  };
  const text_case printable_cases[] = {
      {"C:\\dir\\q.dll: not found", "C:\\dir\\q.dll: not found"},
      {"red\x1B[31m\tx", "red\\x1B[31m\\x09x"},
      {"\xD7\x90\xE2\x80\xAE\xFF\xC2\x85", "\xD7\x90\\xE2\\x80\\xAE\\xFF\\xC2\\x85"},
  };
  for (const text_case& c : printable_cases) EXPECT_EQ(printable(c.text), c.shown) << c.shown;
  const text_case message_cases[] = {
      {"\"\xD7\x98\"\xD7\x95\": no", "\"\xE8\"\xE5\": no"},
      {"\xE2\x80\x99\xE2\x82\xAA\xD6\xB8", "\x92\xA4\xC8"},  // in the code page
      {"\xE2\x98\x83 \xD7\xB0", "\\xE2\\x98\\x83 \xD4"},     // a snowman is not
      {"\\xFF", "\\xFF"},
  };
  for (const text_case& c : message_cases) {
    EXPECT_EQ(message_in_windows_1255(c.text), c.shown) << quoted(c.text);
  }
}

// A byte that is no UTF-8 (a Windows-1255 alef) or a whole UTF-8 letter at
// every place of texts of 0 to 40 bytes: the one is found wherever it stands,
// in the middle of eight bytes or in the last few, the other is valid.
TEST(text_encoding, valid_utf8_wherever_a_byte_above_ascii_stands) {
  for (std::size_t size = 0; size <= 40; ++size) {
    const std::string ascii(size, 'a');
    EXPECT_TRUE(is_valid_utf8(ascii)) << size;
    for (std::size_t at = 0; at < size; ++at) {
      std::string text = ascii;
      text[at] = '\xE0';
      EXPECT_FALSE(is_valid_utf8(text)) << size << " " << at;
      text.replace(at, 1, "\xD7\x90");
      EXPECT_TRUE(is_valid_utf8(text)) << size << " " << at;
    }
  }
}

#if !defined(_WIN32)
// The code page's table against the C library's converter, byte by byte; the
// one difference is 0xCA, the holam for vav, which glibc lacks and Windows
// has. Each character maps back to its byte; a character the code page
// lacks maps to none.
TEST(text_encoding, windows_1255_table_as_iconv_reads_it) {
  const iconv_t converter = iconv_open("UTF-32LE", "WINDOWS-1255");
  ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1));
  for (int b = 0x80; b < 0x100; ++b) {
    char in = static_cast<char>(b);
    char out[8] = {};
    char* in_at = &in;
    char* out_at = out;
    std::size_t in_left = 1, out_left = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    const bool converted =
        iconv(converter, &in_at, &in_left, &out_at, &out_left) != std::size_t(-1);
    iconv(converter, nullptr, nullptr, &out_at, &out_left);
    char32_t expected = 0;
    if (converted) std::memcpy(&expected, out, sizeof expected);
    if (b == 0xCA) expected = 0x05BA;
    const char32_t c = windows_1255_character(static_cast<unsigned char>(b));
    EXPECT_EQ(c, expected) << "byte " << b;
    if (c == 0) continue;
    char byte = 0;
    EXPECT_TRUE(windows_1255_byte(c, byte)) << "byte " << b;
    EXPECT_EQ(static_cast<unsigned char>(byte), b);
  }
  iconv_close(converter);
  char byte = 0;
  EXPECT_FALSE(windows_1255_byte(0x2603, byte));
  EXPECT_FALSE(windows_1255_byte(0x05D0 - 1, byte));
}
#endif

}  // namespace
}  // namespace qorvelin::tools
