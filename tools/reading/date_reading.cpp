#include "tools/reading/date_reading.hpp"

#include <cstdint>

#include "render/hebdate_format.hpp"
#include "tools/reading/gregorian_reading.hpp"
#include "tools/reading/hebrew_reading.hpp"
#include "tools/text/quoting.hpp"

namespace qorvelin::tools {

namespace {

// A Gregorian year no Gregorian input is likely to mean: more likely a
// Hebrew one typed without --hebrew.
bool year_4001_to_9999(host_day day) {
  return day >= first_day_after_year_4000 && day < first_day_of_year_10000;
}

}  // namespace

std::string hint_message(std::string_view typed) {
  if (!looks_like_hebrew_date(trimmed(typed))) return {};
  return quoted(typed) + " looks like a Hebrew date; use --hebrew";
}

std::string refusal_message(std::string_view typed, std::string_view problem) {
  constexpr std::string_view no_such_date = "no such date";
  if (problem.starts_with(no_such_date)) {
    return "invalid date " + quoted(typed, '\'') + std::string(problem.substr(no_such_date.size()));
  }
  if (problem.starts_with("no month") || problem.starts_with("wrong weekday")) {
    return "invalid date " + quoted(typed, '\'') + ": " + std::string(problem);
  }
  return quoted(typed) + ": " + std::string(problem);
}

date_reading read_date(std::string_view typed, const options& o) {
  date_reading reading;
  read_date(typed, o, reading);
  return reading;
}

void read_date(std::string_view typed, const options& o, date_reading& reading) {
  reading.outcome = reading_outcome::empty;
  reading.value = 0;
  reading.shown = false;
  reading.day = 0;
  reading.hebrew_read = false;
  reading.hinted = false;
  reading.problem.clear();
  const std::string_view text = trimmed(typed);
  if (text.empty()) return;
  // Each reader gives its reason; the message that quotes what was typed is
  // made once, below.
  std::string problem;
  bool read = true;
  bool hinted = false;
  bool whole_day = true;  // all but a day count: the day is the value
  if (!parse_relative_day(text, reading.day)) {
    switch (o.kind) {
      case input_kind::day_counts:
        read = parse_day_count(text, reading.value, problem);
        whole_day = false;
        break;
      case input_kind::dates:
        read = parse_gregorian_date(text, reading.day, problem);
        // Read in a year no Gregorian input is likely to mean (whether it
        // reads as a Hebrew date is asked only where the hint is shown), or
        // refused and a Hebrew date.
        hinted = read ? year_4001_to_9999(reading.day) : looks_like_hebrew_date(text);
        break;
      case input_kind::hebrew_dates: {
        hebrew_date_text named;
        day_number number = 0;
        read = parse_hebrew_date_text(text, o.millennium, named, problem) &&
               resolve_hebrew_date(named, number, reading.hebrew, problem);
        if (read) reading.day = host_day_of_day_number(number);
        reading.hebrew_read = read;
        break;
      }
    }
  }
  // A hint goes with a date still written; for a refused one it is the
  // message.
  if (!read) {
    reading.problem = hinted ? hint_message(typed) : refusal_message(typed, problem);
    reading.outcome = reading_outcome::refused;
    return;
  }
  reading.hinted = hinted;
  reading.outcome = reading_outcome::read;
  if (whole_day) reading.value = static_cast<double>(reading.day);
  reading.shown = hebdate_value_accepted(reading.value);
  // Toward zero, as the module takes the day of a value it shows.
  if (!whole_day && reading.shown) reading.day = static_cast<host_day>(reading.value);
  return;
}

std::string empty_input_message(std::string_view typed) {
  return quoted(typed) + ": empty input";
}

bool hebrew_date_of_reading(const date_reading& reading, hebrew_date& date) {
  if (!reading.shown) return false;
  if (reading.hebrew_read) {
    date = reading.hebrew;
    return true;
  }
  return hebrew_date_of_host_day(reading.day, date);
}

bool names_standard_input(std::string_view typed) {
  return trimmed(typed) == "-";
}

const std::string& outside_range_text() {
  static const std::string text =
      "outside the dates the format shows, 1 January 1582 to 29 Tishri 23761 (day counts " +
      std::to_string(first_shown_host_day) + " to " + std::to_string(last_shown_host_day) + ")";
  return text;
}

}  // namespace qorvelin::tools
