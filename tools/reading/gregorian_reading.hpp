#pragma once
// What a person types for a date: a Gregorian date, a word for a day near
// today, or (in day-count mode) any double the host may hold. Each parser
// gives the host day count, or false with a short reason in `problem`
// (assigned only then, so a reused string costs nothing on the good path).
//
// Gregorian arithmetic is <chrono>'s: year_month_day validates a date,
// sys_days counts its days from 1970-01-01.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace qorvelin::tools {

// The host counts days from 1960-01-01: that day is 0, the day before -1.
inline constexpr std::chrono::sys_days host_epoch{std::chrono::year{1960} / 1 / 1};

// The host day count of a valid date.
std::int64_t host_day_count(std::chrono::year_month_day date);
// "2020-09-19" for a host day count; a year before 1 with its sign,
// "-0001-12-31"; years past <chrono>'s 32767 as well.
std::string iso_date_of_host_day(std::int64_t count);

// A proleptic Gregorian date of any year, as the local zone's clock and the
// readers of date-times give it.
struct civil_date {
  std::int64_t year = 1970;
  unsigned month = 1;  // [1, 12]
  unsigned day = 1;    // [1, 31]
};
// The host day count of a valid date of any year.
std::int64_t host_day_of_date(const civil_date& date);
// The date of a host day count, of any year.
civil_date date_of_host_day_count(std::int64_t count);

// YEAR-MM-DD or YEAR/MM/DD, the month and day of one or two digits, the
// year of one to nine, one separator throughout: its three parts, or false.
bool split_date(std::string_view text, std::string_view& year, std::string_view& month,
                std::string_view& day);

// The reason for a text of no date form at all.
inline constexpr std::string_view not_a_date_form =
    "not a date of the form YYYY-MM-DD, YYYY/M/D or YYYYMMDD";

// YYYY-MM-DD or YYYYMMDD, with a year of four or five digits; the month and
// day may have one digit, and / may stand for - throughout (2020/9/19).
bool parse_gregorian_date(std::string_view text, std::int64_t& count, std::string& problem);
// The host day count of a year, month and day, or false with the reason,
// as parse_gregorian_date gives it: "no month 13", "no such date: February
// 2021 has 28 days".
bool check_date(std::int32_t year, unsigned month, unsigned day, std::int64_t& count,
                std::string& problem);

// The host days of the Gregorian years 4001 to 9999: such a year is more
// likely a Hebrew one typed without --hebrew; a year of five digits is typed
// on purpose.
inline constexpr std::int64_t first_day_after_year_4000 =
    (std::chrono::sys_days{std::chrono::year{4001} / 1 / 1} - host_epoch).count();
inline constexpr std::int64_t first_day_of_year_10000 =
    (std::chrono::sys_days{std::chrono::year{10000} / 1 / 1} - host_epoch).count();

// A decimal or exponent number, "nan" or "inf" in any case, signed or not.
bool parse_day_count(std::string_view text, double& value, std::string& problem);

// The common line of standard input in day-count mode, read in place: an
// optional minus sign, 1 to 15 digits and a line feed at the start of
// `bytes`. Its length with the line feed and the value parse_day_count gives
// for the digits; 0 for any other line, which takes the general way.
std::size_t plain_day_count_line(std::string_view bytes, double& value);

// A whole number that fits 32 bits, for option values.
bool parse_int32(std::string_view text, std::int32_t& value, std::string& problem);

// Today's local date as a host day count.
std::int64_t local_today();

// "today", "yesterday" or "tomorrow": true with the host day count.
bool parse_relative_day(std::string_view text, std::int64_t& count);

// One to nine ASCII digits, and their value.
bool all_digits(std::string_view text);
std::int32_t digits_value(std::string_view text);

// Blanks and tabs off both ends, as for every input.
std::string_view trimmed(std::string_view text);

}  // namespace qorvelin::tools
