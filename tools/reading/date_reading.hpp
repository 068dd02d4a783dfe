#pragma once
// One input read once: an argument, a line of standard input or a cell of a
// record, passed as it came. read_date trims it, reads it by the kind of
// input the options name, and gives everything later steps take from it, so
// that nothing after it reads the text or rebuilds the date again:
//
//   "2020-09-19"       read     value 22177, day 22177, shown
//   "--days 22177.9"   read     value 22177.9, day 22177 (toward zero, as the module)
//   "-H 15 Nisan 5785" read     day 23844 and the Hebrew date read
//   "5785-01-15"       read     the day, and a hint: it looks like a Hebrew date
//   "  "               empty    for the caller to report or to keep
//   "2020-02-30"       refused  invalid date '2020-02-30': February 2020 has 29 days
//   "1985-06-14T23:30Z" read    in Jerusalem day 9297 (15 June, 02:30 there),
//                               in New York 9296; timed, with the instant
//   "3 days ago"       read     the day three days before today, timed
#include <cstdint>
#include <string>
#include <string_view>

#include "calendar/hebrew_date.hpp"
#include "render/host_days.hpp"
#include "tools/program/command_line.hpp"
#include "tools/reading/date_time_reading.hpp"

namespace qorvelin::tools {

enum class reading_outcome { read, empty, refused };

struct date_reading {
  reading_outcome outcome = reading_outcome::empty;
  // Read: the value the module is handed, as a host would hold it: in
  // day-count mode the number typed (any double, a NaN too), else a whole day.
  double value = 0;
  // Read: whether the format shows `value` (its own test on the double).
  bool shown = false;
  // Read: the whole day of `value`; in day-count mode only where `shown`.
  host_day day = 0;
  // Read with --hebrew: the date as read, weekday included.
  bool hebrew_read = false;
  hebrew_date hebrew{};
  // Read with a time of day (a date-time, @SECONDS, now, a word for a day or
  // relative items): the instant, in seconds since 1970-01-01 00:00 UTC. A
  // plain date is not timed: its time is local midnight (local_instant_of).
  bool timed = false;
  std::int64_t seconds = 0;
  // Read, perhaps not as meant: a Gregorian date of the years 4001 to 9999,
  // where a Hebrew date typed without --hebrew lands. Its message is
  // hint_message's, made only where it is shown: a filter shows it once for
  // a whole stream, and reading the text again as a Hebrew date and quoting
  // it on every such line cost the filter half its time.
  bool hinted = false;
  // Refused: the whole message, quoting the input as it was typed.
  std::string problem;
};

// The input as the options say to read it; "today", "yesterday",
// "tomorrow" and "now" in every kind. Dates take GNU date's forms
// (date_time_reading.hpp, relative_reading.hpp), or with --input-format that
// format alone; the plain YYYY-MM-DD is read first, on its own short way.
// The second form fills a record the caller keeps
// from input to input: a filter then builds and moves no record a line, and
// its strings keep their room.
date_reading read_date(std::string_view typed, const options& o);
void read_date(std::string_view typed, const options& o, date_reading& reading);

// The instant of a read input and what the local zone shows at it, for the
// time conversions: its own, or for a plain date local midnight; false (with
// the reason) where the C library's local time does not reach.
bool local_instant_of(const date_reading& reading, local_instant& instant, std::string& problem);

// The message for an input that was not read, from the reader's reason. A
// reason that the text, of a date's form, names no day ("no such date",
// "no month", "wrong weekday") is said as GNU date says it, keeping what
// follows "no such date: ":
//   invalid date '2020-02-30': February 2020 has 29 days
//   invalid date '2020-01-00'
// Any other reason follows the quoted text: "2020-9-x": not a date of ...
std::string refusal_message(std::string_view typed, std::string_view problem);

// What a hinted input may have meant: "\"5785-01-15\" looks like a Hebrew
// date; use --hebrew", or nothing where the text does not read as a Hebrew
// date ("5785-01-31").
std::string hint_message(std::string_view typed);

// The one wording of an empty input: "\"  \": empty input".
std::string empty_input_message(std::string_view typed);

// The Hebrew date of a read and shown day: the one read, or the calendar's
// through the checked conversion. False for a day the format does not show.
bool hebrew_date_of_reading(const date_reading& reading, hebrew_date& date);

// Whether an input names standard input: "-", with any blanks about it.
bool names_standard_input(std::string_view typed);

// For a message about a value outside the range: "outside the dates the
// format shows, 1 January 1582 to 29 Tishri 23761 (day counts -138061 to
// 6589335)".
const std::string& outside_range_text();

}  // namespace qorvelin::tools
