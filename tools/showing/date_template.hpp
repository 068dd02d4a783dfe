#pragma once
// hebdate +FORMAT: a template in the manner of date +FORMAT, written for one
// date at a time. The conversions name the pieces of the Hebrew date:
//
//   %d  day, 01..30            %Od %Oe  day in Hebrew letters: ט"ו
//   %e  day, blank-padded      %Om      month numeral as the field writes it: ז'
//   %m  month code, 01..14     %OY      year in Hebrew letters: ה'תשפ"ה
//   %Y  year: 5785             %Oy      the same without the thousands: תשפ"ה
//   %y  year less its thousands, 000..999: 785
//   %A  weekday name: ראשון    %EA      Latin weekday name: Sunday
//   %B  month name: ניסן       %EB      Latin month name: Nisan, Adar II
//   %n newline, %t tab, %% a percent sign
//   %:X the Gregorian date's own conversion X of the C library's strftime, for
//       X one of a A b B d j m U w W x y Y, and F (%Y-%m-%d), D (%m/%d/%y) and
//       e (%d blank-padded); English names, as in the C locale
//
// Month codes are the calendar's (1 Tishri .. 12 Elul, 6 Adar of a common
// year, 13 Adar I and 14 Adar II), so %Y-%m-%d is read back by --hebrew.
// %B writes Adar I and Adar II as two words, "אדר א'" and "אדר ב'" (the field
// writes them with a hyphen). %Oy of a whole thousand, which has no letters
// below its thousands, is the whole numeral. From the year 23000 on there is
// no thousands letter, and %OY writes nothing, as the field does.
//
// Between % and the conversion, as in GNU date: the flags - (no padding),
// _ (pad with blanks), 0 (pad with zeros) and ^ (upper case), then a field
// width, then the modifier E, O or :. Padding counts characters, not bytes.
// Any other conversion is written as it stands.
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
#include "tools/text/output_writer.hpp"

namespace qorvelin::tools {

enum class template_marks { ascii, hebrew };

// The widest field a conversion may ask for.
inline constexpr std::int32_t largest_template_width = 1024;
// The Gregorian years the strftime conversions take on every platform.
inline constexpr std::int32_t last_gregorian_template_year = 9999;

class date_template {
 public:
  // Reads `text` (UTF-8, or else Windows-1255) once for every date it will
  // write. False with `problem` when a width is too large.
  bool compile(std::string_view text, template_marks marks, std::string& problem);
  // False with `problem` naming the first character of the template's text
  // that Windows-1255 lacks, for an output in that code page.
  bool fits_windows_1255(std::string& problem) const;

  // The text for host day count `count`, whose Hebrew date is `date`: its
  // literal text in the template's own encoding and its pieces in the
  // module's Windows-1255, as runs for the output writer, valid until the
  // next call. False with `problem` when a Gregorian conversion meets a year
  // after last_gregorian_template_year.
  bool write(const hebrew_date& date, std::int64_t count, std::vector<text_run>& runs,
             std::string& problem);

 private:
  struct item {
    char conversion = 0;  // 0 for literal text
    char modifier = 0;    // 0, 'E', 'O' or ':'
    char pad = 0;         // 0, '-', '_' or '0'
    bool upper = false;
    std::int32_t width = 0;  // 0: the conversion's own
    std::string text;        // a literal, in the template's encoding
  };
  // The piece of one conversion as Windows-1255 bytes, before its padding,
  // written at the end of the text where it stays: `start` on.
  struct piece {
    std::string& to;
    std::size_t start;
    bool numeric = false;  // digits, padded on the left with zeros or blanks
    void put(std::string_view text) { to.append(text); }
    std::string_view bytes() const { return std::string_view(to).substr(start); }
  };
  // The most bytes of a piece before its padding.
  static constexpr std::size_t largest_piece = 64;
  void make_piece(const item& it, const hebrew_date& date, std::int64_t count, piece& p) const;
  // The piece padded and cased as `it` asks, where it stands.
  void pad(const item& it, const piece& p);

  template_marks marks_ = template_marks::ascii;
  text_kind literal_kind_ = text_kind::utf8;
  bool gregorian_ = false;  // a %: conversion, which takes a limited range of years
  std::vector<item> items_;
  std::size_t most_filled_ = 0;  // the most bytes of pieces one date's text has
  std::string filled_;           // the pieces of the text last written
};

}  // namespace qorvelin::tools
