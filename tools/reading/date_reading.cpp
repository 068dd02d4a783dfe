#include "tools/reading/date_reading.hpp"

#include <cstdint>

#include "render/hebdate_format.hpp"
#include "tools/reading/gregorian_reading.hpp"
#include "tools/reading/hebrew_reading.hpp"
#include "tools/reading/relative_reading.hpp"
#include "tools/text/quoting.hpp"

namespace qorvelin::tools {

namespace {

// A Gregorian year no Gregorian input is likely to mean: more likely a
// Hebrew one typed without --hebrew.
bool year_4001_to_9999(host_day day) {
  return day >= first_day_after_year_4000 && day < first_day_of_year_10000;
}

// "today", "yesterday", "tomorrow", "now": the words every kind of input
// takes.
bool is_day_word(std::string_view text) {
  if (text.empty() || (text[0] != 't' && text[0] != 'y' && text[0] != 'n')) return false;
  return text == "today" || text == "yesterday" || text == "tomorrow" || text == "now";
}

// The day and the time of a moment read.
void take_moment(const written_time& moment, date_reading& reading) {
  reading.day = host_day_of_date(moment.local.date);
  reading.timed = moment.timed;
  if (moment.timed) reading.seconds = moment.instant.seconds;
}

// "today" and the other day words, at the current time.
[[gnu::noinline]] bool read_day_word(std::string_view text, date_reading& reading,
                                     std::string& problem) {
  written_time moment;
  if (!read_moment(text, moment, problem)) return false;
  take_moment(moment, reading);
  return true;
}

// Every form but the plain date: --input-format's alone, or GNU date's.
// Kept out of read_date, whose plain-date way stays small.
[[gnu::noinline]] bool read_written_date(std::string_view text, const options& o,
                                         date_reading& reading, std::string& problem) {
  written_time moment;
  std::string reason;
  const bool read = o.input_format.empty()
                        ? read_moment(text, moment, reason)
                        : parse_with_input_format(text, o.input_format, moment, reason) &&
                              settle_moment(moment, reason);
  if (read) {
    take_moment(moment, reading);
  } else if (!o.input_format.empty() || reason != not_a_date_form) {
    problem = reason;
  }
  return read;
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
  reading.timed = false;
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
  if (is_day_word(text)) {
    read = read_day_word(text, reading, problem);
  } else {
    switch (o.kind) {
      case input_kind::day_counts:
        read = parse_day_count(text, reading.value, problem);
        whole_day = false;
        break;
      case input_kind::dates:
        read = o.input_format.empty() && parse_gregorian_date(text, reading.day, problem);
        // Not of the plain form: the others, a little slower.
        if (!read && (!o.input_format.empty() || problem == not_a_date_form)) {
          read = read_written_date(text, o, reading, problem);
        }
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
        if (!read && has_relative_items(text)) problem = "relative dates go without --hebrew";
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

bool local_instant_of(const date_reading& reading, local_instant& instant, std::string& problem) {
  if (reading.timed) return local_instant_at(reading.seconds, instant, problem);
  return instant_of_local_time({date_of_host_day_count(reading.day), 0, 0, 0}, false, instant,
                               problem);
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
