#pragma once
// Hebrew dates as a person writes them, for hebdate --hebrew:
//
//   5785-07-15, 5785/7/15     numeric: year, month code, day
//   15 Nisan 5785             Latin month names in any case, with hebcal's
//   Nisan 15, 5785            spellings and the other common ones; Adar I /
//   15th of Sh'vat, 5786      Adar 1 / Adar1 / Adar-I / Adar Aleph; hebcal's
//                             own sentence
//   ט"ו ניסן ה'תשפ"ה          Hebrew letters as the format writes them, in
//   ראשון ט"ו ניסן תשפ"ה      UTF-8 or Windows-1255, with any geresh and
//   יום ראשון, ט"ו בניסן      gershayim (ASCII, U+05F3/U+05F4, U+2019/U+201D,
//   ט''ו בשבט תשפ''ו           two apostrophes), with or without points and
//   כ"ב בטבת התשפ"ז            cantillation marks, ב before the month, a weekday
//   ט"ו לחודש ניסן שנת תשפ"ה   (which must then agree) with or without יום, the
//                             year's thousands as ה without a geresh, לחודש
//                             before the month, שנת before the year; Menachem
//                             Av and Mar Heshvan in two words or with a dash
//   1/1/2025 1st of Tevet, 5785               the lines of hebcal -d (-e: 1.1.2025)
//   Friday, 1 January 2027, כ"ב בטבת התשפ"ז   and of hdate: the Gregorian date
//                             first, which the Hebrew date must then name
//
// Years and days ending in 15 and 16 are read in either spelling: ט"ו and
// ט"ז, as people write them, or י"ה and י"ו, as the module's field does.
//
// Month codes are the calendar engine's: 1 Tishri, 2 Heshvan, 3 Kislev,
// 4 Tevet, 5 Shevat, 6 Adar (common years), 7 Nisan, 8 Iyar, 9 Sivan,
// 10 Tammuz, 11 Av, 12 Elul, 13 Adar I and 14 Adar II (leap years).
//
// A Hebrew year numeral may leave out its thousands letter (תשפ"ה for
// ה'תשפ"ה); it then lies in the millennium the caller names, the sixth
// (5000 to 5999) as people mean it. The thousands letter counts by its place
// in the alphabet, as the format writes it: yod is 10, kaf 11, up to tav 22.
#include <cstdint>
#include <string>
#include <string_view>

#include "calendar/hebrew_date.hpp"
#include "tools/reading/hebrew_millennium.hpp"

namespace qorvelin::tools {

// What a text says, before the calendar is asked whether such a day exists.
struct hebrew_date_text {
  std::int32_t year = 0;
  std::int32_t month = 0;    // a month code, 1 to 14
  std::int32_t day = 0;      // as written, not yet checked against the month
  std::int32_t weekday = 0;  // 1 = Sunday .. 7 = Saturday, 0 when not written
  // A Gregorian date written before it (hebcal -d, hdate), which the Hebrew
  // date must name: its host day count and the weekday written with it.
  bool gregorian_given = false;
  std::int64_t gregorian_day = 0;
  std::int32_t gregorian_weekday = 0;
};

// The year, month and day a text names (in any form above), or false with the
// reason in `problem`.
bool parse_hebrew_date_text(std::string_view text, std::int32_t millennium, hebrew_date_text& date,
                            std::string& problem);

// A month: YEAR-MM or YEAR/MM with a month code, or a month and year as in
// a date ("Adar II 5784", "טבת תשפ"ז"); `date.day` is left 0.
bool parse_hebrew_month(std::string_view text, std::int32_t millennium, hebrew_date_text& date,
                        std::string& problem);

// The day number of a named date and the whole date with its weekday, or
// false when there is no such day (with the reason: the month's length, a
// leap or common year, the range of years) or its weekday is another.
bool resolve_hebrew_date(const hebrew_date_text& named, day_number& number, hebrew_date& date,
                         std::string& problem);

// Both steps, giving the host day count (host_day_of_day_number).
bool parse_hebrew_date(std::string_view text, std::int32_t millennium, std::int64_t& count,
                       std::string& problem);

// Whether a text that is no Gregorian date is a Hebrew one typed without
// --hebrew: it names a Hebrew month, in Latin, Cyrillic or Hebrew letters,
// alone or beside other words ("15 Nisan 5785", "Nisan"), or reads as a
// Hebrew date with a year above 4000 ("5785-13-01"), the years no Gregorian
// input means.
bool looks_like_hebrew_date(std::string_view text);

// Latin names for messages and headings: "Nisan", "Adar II".
const char* latin_month_name(std::int32_t month_code);
const char* weekday_english_name(std::int32_t weekday);

}  // namespace qorvelin::tools
