/*
 * Strict readers for typed dates, day counts and whole numbers: each takes the text as a whole or
 * refuses it with a reason in `problem`. A date is checked first for its shape and then against
 * the calendar, so the digit conversions run only on digits. The two number readers share one
 * template over from_chars. parse_input picks the reader by kind and turns a date into a host day
 * count.
 */
#include "tools/inputs.hpp"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <system_error>

namespace qorvelin::tools {

namespace {

constexpr const char* month_names[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool all_digits(std::string_view text) {
  for (const char c : text) {
    if (!is_digit(c)) return false;
  }
  return !text.empty();
}

// There is no overflow check: the callers pass at most five digits, so the largest result is
// 99999.
std::int32_t digits_value(std::string_view text) {
  std::int32_t value = 0;
  for (const char c : text) value = value * 10 + (c - '0');
  return value;
}

}  // namespace

bool parse_gregorian_date(std::string_view text, gregorian_date& date, std::string& problem) {
  const std::size_t first_dash = text.find('-');
  // The length is tested before the second dash is looked up, which keeps that index inside the
  // text. For "2026-12-05" the first dash is at 4, the size is 10 and the second dash is at 7.
  const bool shaped = first_dash != std::string_view::npos && text.size() == first_dash + 6 &&
                      text[first_dash + 3] == '-' && (first_dash == 4 || first_dash == 5) &&
                      all_digits(text.substr(0, first_dash)) &&
                      all_digits(text.substr(first_dash + 1, 2)) &&
                      all_digits(text.substr(first_dash + 4, 2));
  if (!shaped) {
    problem = "not a date of the form YYYY-MM-DD";
    return false;
  }
  date.year = digits_value(text.substr(0, first_dash));
  date.month = digits_value(text.substr(first_dash + 1, 2));
  date.day = digits_value(text.substr(first_dash + 4, 2));
  if (date.month < 1 || date.month > 12) {
    problem = "no month " + std::to_string(date.month);
    return false;
  }
  const std::int32_t length = days_in_month(date.year, date.month);
  if (date.day < 1 || date.day > length) {
    char year[8];
    std::snprintf(year, sizeof year, "%04d", static_cast<int>(date.year));
    problem = "no such date: " + std::string(month_names[date.month - 1]) + " " + year + " has " +
              std::to_string(length) + " days";
    return false;
  }
  return true;
}

namespace {
// The whole of `text` as one number of the given type, or a reason why not.
template <class number_type>
bool parse_whole(std::string_view text, number_type& value, std::string& problem,
                 const char* not_a_number, const char* out_of_range) {
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Trailing text is judged before the range, so "1e999x" is not a number while "1e999" is out of
  // range.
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
  // from_chars takes no plus sign; one is allowed before a digit or a name.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') {
    // With "+-5" or "++5" the plus stays on, so from_chars refuses the text instead of reading
    // what follows the first sign.
    text.remove_prefix(1);
  }
  return parse_whole(text, value, problem, "not a number", "outside the range of a double");
}

bool parse_int32(std::string_view text, std::int32_t& value, std::string& problem) {
  return parse_whole(text, value, problem, "not a whole number", "outside 32 bits");
}

gregorian_date local_today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  // tm_year counts from 1900 and tm_mon from 0: 126 and 11 stand for December 2026.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool parse_input(std::string_view text, input_kind kind, double& value, std::string& problem) {
  gregorian_date date{};
  // "today" is matched before the kind is looked at, because the day count reader would refuse the
  // word.
  if (text == "today") {
    date = local_today();
  } else if (kind == input_kind::day_counts) {
    return parse_day_count(text, value, problem);
  } else if (!parse_gregorian_date(text, date, problem)) {
    return false;
  }
  value = static_cast<double>(host_day_count(date));
  return true;
}

}  // namespace qorvelin::tools
