#include "tools/reading/date_reading.hpp"

#include <cstdint>
#include <utility>

#include "render/hebdate_format.hpp"
#include "tools/reading/gregorian_reading.hpp"
#include "tools/reading/hebrew_reading.hpp"
#include "tools/text/quoting.hpp"

namespace qorvelin::tools {

namespace {

// Whether a Gregorian date read as `day`, or refused, is likelier a Hebrew
// date typed without --hebrew: then the hint, else "".
std::string hebrew_hint(std::string_view typed, std::string_view text, bool read, host_day day) {
  if (read && (day < first_day_after_year_4000 || day >= first_day_of_year_10000)) return "";
  if (!looks_like_hebrew_date(text)) return "";
  return quoted(typed) + " looks like a Hebrew date; use --hebrew";
}

// A whole day read, in any kind: the value the module is handed is that day.
void read_whole_day(host_day day, date_reading& reading) {
  reading.outcome = reading_outcome::read;
  reading.day = day;
  reading.value = static_cast<double>(day);
  reading.shown = host_day_shown(day);
}

// A refusal with the reader's reason, said of the input as it was typed.
void refuse(std::string_view typed, std::string_view problem, date_reading& reading) {
  reading.outcome = reading_outcome::refused;
  reading.problem = refusal_message(typed, problem);
}

}  // namespace

std::string month_hint(const options& o) {
  const std::string_view text = trimmed(o.month);
  const std::size_t separator = text.find_first_of("-/");
  if (o.kind != input_kind::dates || o.year_view || separator == std::string_view::npos) return "";
  // Its first day, as the month view reads it.
  const std::string first = std::string(text) + text[separator] + "1";
  std::int64_t count = 0;
  std::string problem;
  if (!parse_gregorian_date(first, count, problem)) return "";
  return hebrew_hint(o.month, first, true, count);
}

date_reading read_date(std::string_view typed, const options& o) {
  date_reading reading;
  const std::string_view text = trimmed(typed);
  if (text.empty()) return reading;
  std::int64_t day = 0;
  if (parse_relative_day(text, day)) {
    read_whole_day(day, reading);
    return reading;
  }
  std::string problem;
  switch (o.kind) {
    case input_kind::day_counts:
      if (!parse_day_count(text, reading.value, problem)) {
        refuse(typed, problem, reading);
        break;
      }
      reading.outcome = reading_outcome::read;
      reading.shown = hebdate_value_accepted(reading.value);
      // Toward zero, as the module takes the day of a value it shows.
      if (reading.shown) reading.day = static_cast<host_day>(reading.value);
      break;
    case input_kind::dates: {
      const bool read = parse_gregorian_date(text, day, problem);
      // Refused, or a year no Gregorian input is likely to mean: still written.
      std::string hint = hebrew_hint(typed, text, read, day);
      if (read) {
        read_whole_day(day, reading);
        reading.hint = std::move(hint);
      } else if (!hint.empty()) {
        reading.outcome = reading_outcome::refused;
        reading.problem = std::move(hint);
      } else {
        refuse(typed, problem, reading);
      }
      break;
    }
    case input_kind::hebrew_dates: {
      hebrew_date_text named;
      day_number number = 0;
      if (!parse_hebrew_date_text(text, o.millennium, named, problem) ||
          !resolve_hebrew_date(named, number, reading.hebrew, problem)) {
        refuse(typed, problem, reading);
        break;
      }
      read_whole_day(host_day_of_day_number(number), reading);
      reading.hebrew_read = true;
      break;
    }
  }
  return reading;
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
