#pragma once
// hebdate +FORMAT: a template in the manner of date +FORMAT, written for one
// date at a time. Every conversion date knows names a piece: of the Hebrew
// date, as a Hebrew reader writes it, or of the instant read.
//
// The Hebrew date (15 Nisan 5785, a Sunday, 2025-04-13):
//   %d %e   day, 01..30 and blank-padded:   15
//   %m      month code, 01..14:             07 (so %F reads back with -H)
//   %Y      year:                           5785
//   %y      year less its thousands:        785 (000..999, as תשפ"ה)
//   %C      the thousands %y leaves out:    5 (%C%y is %Y)
//   %F      %Y-%m-%d:                       5785-07-15
//   %D      %d/%m/%y, day first:            15/07/785
//   %x      %Od ב%B %OY:                    ט"ו בניסן ה'תשפ"ה
//   %c      %A %x %T:                       ראשון ט"ו בניסן ה'תשפ"ה 00:00:00
//   %A      weekday name:                   ראשון
//   %a      weekday letter:                 א' (ו' Friday, ש' Saturday)
//   %B      month name:                     ניסן (Adar II: two words, "אדר ב'")
//   %b %h   the same: Hebrew month names have no short forms
//   %j      day of the Hebrew year:         193 (001..385)
//   %u      weekday, 1..7 from Sunday, as the Hebrew weekdays are counted: 1
//   %w      weekday, 0..6 from Sunday:      0
//   %U %W   week of the Hebrew year from its first Sunday or Monday, 00..55;
//           the days before it are week 00
//   %V      week of the Hebrew year by its Shabbat: weeks run Sunday to
//           Saturday and week 01 ends at the year's first Shabbat, 01..55
//   %G %g   the Hebrew year of that Shabbat, and it less its thousands
//   %q      season, by the months it begins in: 1 Tishri..Kislev, 2 Tevet..
//           Adar II, 3 Nisan..Sivan, 4 Tammuz..Elul
//   %Od %Oe day in Hebrew letters:          ט"ו
//   %Om     month numeral as the field writes it: ז'
//   %OY     year in Hebrew letters:         ה'תשפ"ה
//   %Oy     the same without the thousands: תשפ"ה
//   %EA %EB Latin weekday and month names:  Sunday, Nisan, Adar II
//
// The time (GNU date's, in the C locale), of the instant read; a date alone
// is local midnight:
//   %H %I %k %l %M %S %N %p %P %r %R %T %X %s %z %:z %::z %:::z %Z
//
//   %:X     the Gregorian date's own X, for X one of the date conversions
//           above (English names, as in the C locale): %:F 2025-04-13; the
//           others as without the colon
//   %n newline, %t tab, %% a percent sign
//
// Month codes are the calendar's (1 Tishri .. 12 Elul, 6 Adar of a common
// year, 13 Adar I and 14 Adar II). %Oy of a whole thousand, which has no
// letters below its thousands, is the whole numeral. From the year 23000 on
// there is no thousands letter, and %OY writes nothing, as the field does;
// %x and %c then write the year in digits.
// Years ending in 15 and 16 are written ט"ו and ט"ז, as people write them
// (תשט"ו), where the module's field has its own י"ה and י"ו.
//
// Between % and the conversion, as in GNU date: the flags - (no padding),
// _ (pad with blanks), 0 (pad with zeros), + (zeros, and a + before a year
// of more than four digits or a width beyond its own), ^ (upper case) and
// # (upper case; the zone and %p lower), then a field width, then the
// modifier E, O or : (so %-:d, not %:-d). Padding counts characters, not
// bytes. Any other conversion is written as it stands.
//
// Every Hebrew text comes from the field's own tables (render/text_tables.hpp,
// render/hebrew_numerals.hpp), with the ASCII ' and " as geresh and gershayim
// or, by option, the Hebrew ones (U+05F3 and U+05F4, which are 0xD7 and 0xD8
// in Windows-1255).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/hebrew_date.hpp"
#include "tools/reading/date_time_reading.hpp"
#include "tools/text/output_writer.hpp"

namespace qorvelin::tools {

enum class template_marks { ascii, hebrew };

// The widest field a conversion may ask for.
inline constexpr std::int32_t largest_template_width = 1024;
// The Gregorian years the strftime conversions take on every platform.
inline constexpr std::int32_t last_gregorian_template_year = 9999;

// What the time conversions of a template that shows no time read.
inline constexpr local_instant no_instant{};

class date_template {
 public:
  // Reads `text` (UTF-8, or else Windows-1255) once for every date it will
  // write. False with `problem` when a width is too large.
  bool compile(std::string_view text, template_marks marks, std::string& problem);
  // False with `problem` naming the first character of the template's text
  // that Windows-1255 lacks, for an output in that code page.
  bool fits_windows_1255(std::string& problem) const;

  // Whether a conversion shows the time: the caller then makes the instant.
  bool shows_time() const { return shows_time_; }

  // The text for host day count `count`, whose Hebrew date is `date`, at
  // `instant` (read where shows_time()): its literal text in the template's
  // own encoding and its pieces in the module's Windows-1255, as runs for the
  // output writer, valid until the next call. False with `problem` when a
  // Gregorian conversion meets a year after last_gregorian_template_year.
  bool write(const hebrew_date& date, std::int64_t count, const local_instant& instant,
             std::vector<text_run>& runs, std::string& problem);
  // The same for a template that shows no time (shows_time() false).
  bool write(const hebrew_date& date, std::int64_t count, std::vector<text_run>& runs,
             std::string& problem) {
    return write(date, count, no_instant, runs, problem);
  }

 private:
  struct item {
    char conversion = 0;      // 0 for literal text
    char modifier = 0;        // 0, 'E', 'O' or ':'
    std::uint8_t colons = 0;  // of %:z, %::z, %:::z
    char pad = 0;             // 0, '-', '_', '0' or '+'
    bool upper = false;
    bool swap_case = false;
    bool as_it_is = true;     // no flag, width or case: written unpadded
    std::int32_t width = 0;   // 0: the conversion's own
    std::string text;         // a literal, in the template's encoding
    std::vector<item> parts;  // of a conversion made of others: %F, %c ...
  };
  // The piece of one conversion as Windows-1255 bytes, before its padding,
  // written at the end of the text where it stays: `start` on.
  struct piece {
    std::string& to;
    std::size_t start;
    bool numeric = false;   // digits, perhaps signed, padded on the left
    char fill = '0';        // a number's own padding
    bool big_year = false;  // a year of more than four digits, for +
    void put(std::string_view text) { to.append(text); }
    // `value` in at least `digits` digits, padded with `own_fill`.
    void put_number(std::int64_t value, std::int32_t digits, char own_fill);
  };
  // One calendar's numbers of a date, for the conversions both have.
  struct calendar_fields {
    std::int32_t year = 0;
    std::int32_t month = 0;    // Hebrew: the month code
    std::int32_t day = 0;      // [1, 31]
    std::int32_t weekday = 0;  // [1, 7], 1 = Sunday
    // Where the template asks for them (%j %U %W %V %G %g):
    std::int32_t day_of_year = 0;  // [1, 385]
    std::int32_t week_year = 0;    // %G
    std::int32_t week = 0;         // %V, [1, 55]
  };
  // The most bytes of a piece before its padding.
  static constexpr std::size_t largest_piece = 64;
  bool compile_items(std::string_view text, bool utf8_text, std::vector<item>& items,
                     std::string& problem);
  void make_piece(const item& it, piece& p) const;
  void make_time_piece(const item& it, piece& p) const;
  // Inline, as they run for most pieces and change few.
  static void fifteen_as_people_write_it(std::int32_t year, piece& p) {
    const std::int32_t ending = year % 100;
    if (ending == 15 || ending == 16) tet_for_yod(ending, p);
  }
  static void tet_for_yod(std::int32_t ending, piece& p);
  void use_marks(const piece& p) const {
    if (marks_ == template_marks::hebrew) hebrew_marks(p);
  }
  static void hebrew_marks(const piece& p);
  // The piece padded and cased as `it` asks, where it stands.
  void pad(const item& it, const piece& p);

  template_marks marks_ = template_marks::ascii;
  text_kind literal_kind_ = text_kind::utf8;
  bool gregorian_ = false;   // a %: conversion, which takes a limited range of years
  bool year_place_ = false;  // a conversion of the day's place in its year
  bool shows_time_ = false;  // a time conversion
  std::vector<item> items_;
  std::size_t most_filled_ = 0;  // the most bytes of pieces one date's text has
  std::string filled_;           // the pieces of the text last written
  // The date and time being written.
  calendar_fields hebrew_;
  calendar_fields gregorian_fields_;
  const local_instant* instant_ = &no_instant;
};

}  // namespace qorvelin::tools
