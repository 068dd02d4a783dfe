#pragma once
// GNU date's relative items, alone (from now) or after a date or date-time:
//
//   3 days ago, +2 weeks, -1 month, 1 year   N days|weeks|fortnights|months|
//                                            years|hours|minutes|seconds
//   next week, last month, this year, day    one unit, of the sign the word says
//   next friday, last fri, friday            the next, last or this (today's
//                                            or the next) such weekday, at 0:00
//   now, today, tomorrow, yesterday          the current time, a day on or back
//   2025-01-31 +1 month                      2025-03-03: the months and years
//                                            first, the day carried on as
//                                            mktime carries it, as in GNU date
//
// A plain date is local midnight; the words and an input of items alone
// carry the current time. No library reads these; the grammar is small.
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/reading/date_time_reading.hpp"

namespace qorvelin::tools {

struct relative_items {
  std::int64_t years = 0;
  std::int64_t months = 0;
  std::int64_t days = 0;
  std::int64_t seconds = 0;
  std::int32_t weekday = -1;         // 0 Sunday to 6 Saturday; -1 none
  std::int32_t weekday_ordinal = 0;  // next 1, last -1, this or none 0
  // More than now, today, tomorrow and yesterday, the words every kind of
  // input takes.
  bool beyond_day_words = false;
};

// The relative items that end `text`, and what comes before them (blanks
// trimmed): "2025-01-31 +1 month" gives "2025-01-31" and one month, "3 days
// ago" gives "" and -3 days. False when `text` does not end in items.
bool split_relative_items(std::string_view text, std::string_view& head, relative_items& items);

// Whether `text` holds relative items beyond the day words (for the options
// that take none).
bool has_relative_items(std::string_view text);

// What a date, a date-time or relative items come to: the local date and
// time, and the instant wherever a time of day is known. A local time the
// zone skips is refused, as GNU date refuses it.
bool read_moment(std::string_view text, written_time& moment, std::string& problem);

// The same for a time read another way (--input-format): a written local
// time checked against the zone.
bool settle_moment(written_time& moment, std::string& problem);

}  // namespace qorvelin::tools
