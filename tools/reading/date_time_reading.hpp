#pragma once
// Dates with a time of day, instants and the local time zone, for the forms
// GNU date reads beyond YYYY-MM-DD:
//
//   1985-06-14 10:30, 1985-06-14T10:30:15   a local time (the seconds may
//                                           have a fraction, dropped)
//   1985-06-14T10:30Z, ...10:30+03,         an instant, with its offset
//   ...10:30 +0300, ...10:30+03:00, UTC     from UTC
//   @1700000000, @-1.5                      seconds since 1970-01-01 UTC
//   14 Jun 1985, Jun 14 1985, June 14, 1985 English month names in any case,
//   Fri, 14 Jun 1985                        a weekday that must agree
//   06/14/1985, 14/06/1985                  the year last: month or day first,
//                                           whichever alone makes a date
//   14.6.1985                               day first
//
// Each is read by Howard Hinnant's date::parse, with the format chosen from
// the text's shape; the local zone is the C library's (TZ with the system's
// tzdata; on Windows the system's zone, or TZ in the C run-time's
// NAME+hh[:mm] form). The day of an instant is the civil date the local zone
// shows at it: a day begins at midnight, as the module's does.
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/reading/gregorian_reading.hpp"

namespace qorvelin::tools {

// A local date and time of day, as typed or as the zone shows an instant.
struct civil_time {
  civil_date date;
  std::int32_t hour = 0;    // [0, 23]
  std::int32_t minute = 0;  // [0, 59]
  std::int32_t second = 0;  // [0, 60]
};

// An instant and what the local zone shows at it.
struct local_instant {
  std::int64_t seconds = 0;  // since 1970-01-01 00:00 UTC
  civil_time local;
  std::int32_t utc_offset = 0;  // seconds east of UTC
  bool daylight_saving = false;
  // The zone's abbreviation there ("IDT"; may be empty), held in place: a
  // reading of every line carries one.
  char zone[16] = {};
};

// What the local zone shows at `seconds`; false (with the reason) outside
// the C library's range, which on Windows is 1970 to 3000.
bool local_instant_at(std::int64_t seconds, local_instant& instant, std::string& problem);

// The instant of a local date and time. A time the zone skips (a change to
// daylight-saving time) is refused with `exact`, as GNU date refuses it;
// without it the C library's answer is taken (after a relative item).
bool instant_of_local_time(const civil_time& local, bool exact, local_instant& instant,
                           std::string& problem);

// The clock's instant now.
std::int64_t current_seconds();

// What a date or date-time names before any relative item moves it: a local
// date, a local date and time, or an instant.
struct written_time {
  civil_time local;          // with an instant, what the zone shows there
  bool timed = false;        // a time of day was written, or an instant
  bool has_instant = false;  // written with its offset, or as @SECONDS
  local_instant instant;     // when has_instant
};

// An instant as a written time: what the local zone shows at `seconds`.
bool time_at_instant(std::int64_t seconds, written_time& time, std::string& problem);

// One of the forms above (and YYYY-MM-DD, YYYYMMDD), or false with the
// reason. Only reached once the plain ISO date has failed.
bool parse_written_time(std::string_view text, written_time& time, std::string& problem);

// --input-format: the whole text by strptime-style conversions (%d %m %Y
// %y %b %H %M %S %z %Ez...), as date::parse reads them; a text with %z is an
// instant.
bool parse_with_input_format(std::string_view text, const std::string& format, written_time& time,
                             std::string& problem);

}  // namespace qorvelin::tools
