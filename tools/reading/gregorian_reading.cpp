#include "tools/reading/gregorian_reading.hpp"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "tools/text/text_constants.hpp"

namespace qorvelin::tools {

namespace chrono = std::chrono;

namespace {

// Gregorian years repeat every 400, which are 146097 days; <chrono> years end
// at 32767, so a date is reckoned in the first cycle and moved on whole ones.
constexpr std::int32_t gregorian_cycle_years = 400;
constexpr std::int64_t gregorian_cycle_days = 146097;

// A date of any year as <chrono> can hold it: the year in the cycle that
// starts at year 0, and the whole cycles taken off.
struct date_in_cycle {
  chrono::year_month_day date;
  std::int64_t cycles;
};
date_in_cycle in_first_cycle(std::int64_t year, unsigned month, unsigned day) {
  std::int64_t cycles = year / gregorian_cycle_years;
  if (year % gregorian_cycle_years < 0) --cycles;  // toward the past, so the rest is 0 to 399
  const auto rest = static_cast<int>(year - gregorian_cycle_years * cycles);
  return {chrono::year{rest} / chrono::month{month} / chrono::day{day}, cycles};
}

std::int64_t host_day_in_cycles(const date_in_cycle& d) {
  return host_day_count(d.date) + gregorian_cycle_days * d.cycles;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// An optional minus sign and 1 to 15 digits at the start of `text`: their
// length and value ("-0" is -0, as from_chars reads it), or 0 when `text`
// starts otherwise or with more digits.
std::size_t whole_prefix(std::string_view text, double& value) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const bool negative = begin != end && *begin == '-';
  const char* const digits = begin + (negative ? 1 : 0);
  const char* p = digits;
  std::uint64_t magnitude = 0;  // may wrap past 19 digits, which are refused below
  for (; p != end; ++p) {
    const std::uint64_t digit = static_cast<unsigned char>(*p) - std::uint64_t{'0'};
    if (digit > 9) break;
    magnitude = magnitude * 10 + digit;
  }
  if (p == digits || p - digits > 15) return 0;
  value = negative ? -static_cast<double>(magnitude) : static_cast<double>(magnitude);
  return static_cast<std::size_t>(p - begin);
}

}  // namespace

bool all_digits(std::string_view text) {
  for (const char c : text) {
    if (!is_digit(c)) return false;
  }
  return !text.empty() && text.size() <= 9;
}

std::int32_t digits_value(std::string_view text) {
  std::int32_t value = 0;
  for (const char c : text) value = value * 10 + (c - '0');
  return value;
}

std::int64_t host_day_count(chrono::year_month_day date) {
  return (chrono::sys_days(date) - host_epoch).count();
}

std::int64_t host_day_of_date(const civil_date& date) {
  return host_day_in_cycles(in_first_cycle(date.year, date.month, date.day));
}

civil_date date_of_host_day_count(std::int64_t count) {
  // Whole cycles off, so that the rest is well inside <chrono>'s years.
  const std::int64_t cycles = count / gregorian_cycle_days;
  const chrono::year_month_day date(host_epoch +
                                    chrono::days(count - gregorian_cycle_days * cycles));
  return {static_cast<int>(date.year()) + gregorian_cycle_years * cycles,
          static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day())};
}

std::string iso_date_of_host_day(std::int64_t count) {
  const civil_date date = date_of_host_day_count(count);
  const std::int64_t year = date.year;
  char text[32];
  std::snprintf(text, sizeof text, year < 0 ? "-%04lld-%02u-%02u" : "%04lld-%02u-%02u",
                static_cast<long long>(year < 0 ? -year : year), date.month, date.day);
  return text;
}

bool split_date(std::string_view text, std::string_view& year, std::string_view& month,
                std::string_view& day) {
  // One separator throughout, as GNU date takes them: 2020-9-19, 2020/09/19.
  const char separator = text.find('/') != std::string_view::npos ? '/' : '-';
  const std::size_t first = text.find(separator);
  const std::size_t second =
      first == std::string_view::npos ? first : text.find(separator, first + 1);
  if (second == std::string_view::npos) return false;
  year = text.substr(0, first);
  month = text.substr(first + 1, second - first - 1);
  day = text.substr(second + 1);
  return all_digits(year) && all_digits(month) && all_digits(day) && month.size() <= 2 &&
         day.size() <= 2;
}

namespace {

// check_date, inline in the plain date's way, where it runs for every line.
[[gnu::always_inline]] inline bool checked_date(std::int32_t year, unsigned month, unsigned day,
                                                std::int64_t& count, std::string& problem) {
  if (!chrono::month(month).ok()) {
    problem = "no month " + std::to_string(month);
    return false;
  }
  const date_in_cycle reckoned = in_first_cycle(year, month, day);
  if (reckoned.date.day() == chrono::day(0)) {
    problem = "no such date";  // no month has a day 0 to be measured against
    return false;
  }
  if (!reckoned.date.ok()) {
    const auto length =
        static_cast<unsigned>((reckoned.date.year() / reckoned.date.month() / chrono::last).day());
    char year_text[16];
    std::snprintf(year_text, sizeof year_text, "%04d", static_cast<int>(year));
    problem = "no such date: " + std::string(gregorian_month_names[month - 1]) + " " + year_text +
              " has " + std::to_string(length) + " days";
    return false;
  }
  count = host_day_in_cycles(reckoned);
  return true;
}

}  // namespace

bool parse_gregorian_date(std::string_view text, std::int64_t& count, std::string& problem) {
  std::string_view year_digits, month_digits, day_digits;
  bool split = false;
  // YYYY-MM-DD, the form nearly every line of a file of dates has, split in
  // place: the general search below is a fifth of the filter's time a line.
  //   plain: split_date(text, ...)   (scripts/stdin_speed.py: dates-1900)
  if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
    year_digits = text.substr(0, 4);
    month_digits = text.substr(5, 2);
    day_digits = text.substr(8, 2);
    split = all_digits(year_digits) && all_digits(month_digits) && all_digits(day_digits);
  } else if (text.size() == 8 || text.size() == 9) {
    year_digits = text.substr(0, text.size() - 4);  // YYYYMMDD
    month_digits = text.substr(text.size() - 4, 2);
    day_digits = text.substr(text.size() - 2);
    split = all_digits(year_digits) && all_digits(month_digits) && all_digits(day_digits);
  }
  if (!split) {
    split = split_date(text, year_digits, month_digits, day_digits) &&
            (year_digits.size() == 4 || year_digits.size() == 5);
  }
  if (!split) {
    problem = not_a_date_form;
    return false;
  }
  return checked_date(digits_value(year_digits), static_cast<unsigned>(digits_value(month_digits)),
                      static_cast<unsigned>(digits_value(day_digits)), count, problem);
}

bool check_date(std::int32_t year, unsigned month, unsigned day, std::int64_t& count,
                std::string& problem) {
  return checked_date(year, month, day, count, problem);
}

namespace {
// The whole of `text` as one number of the given type, or a reason why not.
template <class number_type>
bool parse_whole(std::string_view text, number_type& value, std::string& problem,
                 const char* not_a_number, const char* out_of_range) {
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || stop != end || error == std::errc::invalid_argument) {
    problem = not_a_number;
    return false;
  }
  if (error == std::errc::result_out_of_range) {
    problem = out_of_range;
    return false;
  }
  return true;
}
}  // namespace

bool parse_day_count(std::string_view text, double& value, std::string& problem) {
  // Whole numbers, the usual input, the short way; from_chars gives the same
  // double for up to 15 digits.
  if (const std::size_t length = whole_prefix(text, value); length != 0 && length == text.size()) {
    return true;
  }
  // from_chars takes no plus sign; one is allowed before a digit or a name.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') {
    text.remove_prefix(1);
  }
  return parse_whole(text, value, problem, "not a number", "outside the range of a double");
}

bool parse_int32(std::string_view text, std::int32_t& value, std::string& problem) {
  return parse_whole(text, value, problem, "not a whole number", "outside 32 bits");
}

std::size_t plain_day_count_line(std::string_view bytes, double& value) {
  const std::size_t length = whole_prefix(bytes, value);
  return length != 0 && length < bytes.size() && bytes[length] == '\n' ? length + 1 : 0;
}

std::int64_t local_today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  // The year through the cycles, not chrono::year: a clock past 32767 would
  // wrap it.
  return host_day_in_cycles(in_first_cycle(std::int64_t{local.tm_year} + 1900,
                                           static_cast<unsigned>(local.tm_mon + 1),
                                           static_cast<unsigned>(local.tm_mday)));
}

bool parse_relative_day(std::string_view text, std::int64_t& count) {
  if (text.empty() || (text[0] != 't' && text[0] != 'y')) return false;  // most inputs
  std::int64_t offset = 0;
  if (text == "yesterday") {
    offset = -1;
  } else if (text == "tomorrow") {
    offset = 1;
  } else if (text != "today") {
    return false;
  }
  count = local_today() + offset;
  return true;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace qorvelin::tools
