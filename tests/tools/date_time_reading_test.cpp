// The readers beyond the plain date: relative items split from what they
// follow, the written forms of dates and times, and the instant a reading
// carries. Zones and the clock through the program: hebdate_dates_test.py.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "tools/program/command_line.hpp"
#include "tools/reading/date_reading.hpp"
#include "tools/reading/date_time_reading.hpp"
#include "tools/reading/relative_reading.hpp"

namespace qorvelin::tools {
namespace {

// The local zone for a test, in the form both C libraries take.
void use_zone(const char* tz) {
#if defined(_WIN32)
  _putenv_s("TZ", tz);
  _tzset();
#else
  setenv("TZ", tz, 1);
  tzset();
#endif
}

struct split_case {
  std::string_view text;
  bool split;
  std::string_view head;
  std::int64_t years, months, days, seconds;
  std::int32_t weekday, ordinal;
  bool beyond_day_words;
};

const split_case split_cases[] = {
    {"3 days ago", true, "", 0, 0, -3, 0, -1, 0, true},
    {"2025-01-31 +1 month", true, "2025-01-31", 0, 1, 0, 0, -1, 0, true},
    {"2025-01-01 10:30 -2 weeks", true, "2025-01-01 10:30", 0, 0, -14, 0, -1, 0, true},
    {"next week", true, "", 0, 0, 7, 0, -1, 0, true},
    {"last YEAR", true, "", -1, 0, 0, 0, -1, 0, true},
    {"this month", true, "", 0, 0, 0, 0, -1, 0, true},
    {"fortnight ago", true, "", 0, 0, -14, 0, -1, 0, true},
    {"2 hours 30 mins ago", true, "", 0, 0, 0, 7200 - 1800, -1, 0, true},
    {"1 sec", true, "", 0, 0, 0, 1, -1, 0, true},
    {"next friday", true, "", 0, 0, 0, 0, 5, 1, true},
    {"last Sun", true, "", 0, 0, 0, 0, 0, -1, true},
    {"thurs", true, "", 0, 0, 0, 0, 4, 0, true},
    {"tuesday next week", true, "", 0, 0, 7, 0, 2, 0, true},
    {"tomorrow", true, "", 0, 0, 1, 0, -1, 0, false},
    {"yesterday 3 days", true, "", 0, 0, 2, 0, -1, 0, true},
    {"2025-01-01 now", true, "2025-01-01", 0, 0, 0, 0, -1, 0, false},
    // A second weekday is left to the date before the items.
    {"friday monday", true, "friday", 0, 0, 0, 0, 1, 0, true},
    // A zone after a time is no item; neither is a number without a unit
    // or a unit not known.
    {"1985-06-14 10:30 +03", false, "", 0, 0, 0, 0, -1, 0, false},
    {"22177", false, "", 0, 0, 0, 0, -1, 0, false},
    {"3 parsecs ago", false, "", 0, 0, 0, 0, -1, 0, false},
    {"15 Nisan 5785", false, "", 0, 0, 0, 0, -1, 0, false},
};

TEST(relative_reading, items_split_from_what_they_follow) {
  for (const split_case& c : split_cases) {
    std::string_view head = "unset";
    relative_items items;
    ASSERT_EQ(split_relative_items(c.text, head, items), c.split) << c.text;
    EXPECT_EQ(has_relative_items(c.text), c.split && c.beyond_day_words) << c.text;
    if (!c.split) continue;
    EXPECT_EQ(head, c.head) << c.text;
    EXPECT_EQ(items.years, c.years) << c.text;
    EXPECT_EQ(items.months, c.months) << c.text;
    EXPECT_EQ(items.days, c.days) << c.text;
    EXPECT_EQ(items.seconds, c.seconds) << c.text;
    EXPECT_EQ(items.weekday, c.weekday) << c.text;
    EXPECT_EQ(items.weekday_ordinal, c.ordinal) << c.text;
  }
}

struct written_case {
  std::string_view text;
  civil_time local;
  bool timed;
  bool has_instant;
  std::int64_t seconds;  // with an instant
};

const written_case written_cases[] = {
    {"1985-06-14", {{1985, 6, 14}, 0, 0, 0}, false, false, 0},
    {"1985-06-14 10:30", {{1985, 6, 14}, 10, 30, 0}, true, false, 0},
    {"1985-06-14T10:30:15.9", {{1985, 6, 14}, 10, 30, 15}, true, false, 0},
    {"1985-06-14t23:59:59", {{1985, 6, 14}, 23, 59, 59}, true, false, 0},
    {"1985-06-14T10:30Z", {{1985, 6, 14}, 10, 30, 0}, true, true, 487593000},
    {"1985-06-14T13:30+03", {{1985, 6, 14}, 10, 30, 0}, true, true, 487593000},
    {"1985-06-14 05:00 -0530", {{1985, 6, 14}, 10, 30, 0}, true, true, 487593000},
    {"1985-06-14T11:30:00+01:00", {{1985, 6, 14}, 10, 30, 0}, true, true, 487593000},
    {"@487593000", {{1985, 6, 14}, 10, 30, 0}, true, true, 487593000},
#if !defined(_WIN32)  // the Windows C run-time's local time starts at 1970
    {"@-0.5", {{1969, 12, 31}, 23, 59, 59}, true, true, -1},  // toward the past
#endif
    {"jun 14 1985", {{1985, 6, 14}, 0, 0, 0}, false, false, 0},
    {"Friday, June 14, 1985", {{1985, 6, 14}, 0, 0, 0}, false, false, 0},
    {"14 Jun 1985 10:30", {{1985, 6, 14}, 10, 30, 0}, true, false, 0},
    {"06/14/1985", {{1985, 6, 14}, 0, 0, 0}, false, false, 0},
    {"13/12/1985", {{1985, 12, 13}, 0, 0, 0}, false, false, 0},
    {"7/7/1985", {{1985, 7, 7}, 0, 0, 0}, false, false, 0},
    {"13.12.1985", {{1985, 12, 13}, 0, 0, 0}, false, false, 0},
    {"1.2.1985", {{1985, 2, 1}, 0, 0, 0}, false, false, 0},  // day first, never month first
};

TEST(date_time_reading, written_forms) {
  use_zone("UTC0");  // the instants' local view
  for (const written_case& c : written_cases) {
    written_time time;
    std::string problem;
    ASSERT_TRUE(parse_written_time(c.text, time, problem)) << c.text << ": " << problem;
    EXPECT_EQ(time.local.date.year, c.local.date.year) << c.text;
    EXPECT_EQ(time.local.date.month, c.local.date.month) << c.text;
    EXPECT_EQ(time.local.date.day, c.local.date.day) << c.text;
    EXPECT_EQ(time.local.hour, c.local.hour) << c.text;
    EXPECT_EQ(time.local.minute, c.local.minute) << c.text;
    EXPECT_EQ(time.local.second, c.local.second) << c.text;
    EXPECT_EQ(time.timed, c.timed) << c.text;
    EXPECT_EQ(time.has_instant, c.has_instant) << c.text;
    if (c.has_instant) {
      EXPECT_EQ(time.instant.seconds, c.seconds) << c.text;
    }
  }
}

// A plain date is local midnight; a date-time its own instant, and the zone
// named where the C library names it.
TEST(date_time_reading, the_instant_of_a_reading) {
  use_zone("EST5EDT");
  options o;
  const date_reading plain = read_date("1985-06-14", o);
  ASSERT_EQ(plain.outcome, reading_outcome::read);
  EXPECT_FALSE(plain.timed);
  local_instant instant;
  std::string problem;
  ASSERT_TRUE(local_instant_of(plain, instant, problem)) << problem;
  EXPECT_EQ(instant.seconds, 487569600);  // 04:00 UTC: midnight at -04:00
  EXPECT_EQ(instant.utc_offset, -4 * 3600);
  EXPECT_TRUE(instant.daylight_saving);
#if !defined(_WIN32)  // Wine's C run-time names it "ED"
  EXPECT_EQ(std::string_view(instant.zone), "EDT");
#endif

  const date_reading timed = read_date("1985-06-14T23:30Z", o);
  ASSERT_TRUE(timed.timed);
  EXPECT_EQ(timed.seconds, 487639800);
  EXPECT_EQ(timed.day, read_date("1985-06-14", o).day);  // 19:30 in New York
  ASSERT_TRUE(local_instant_of(timed, instant, problem));
  EXPECT_EQ(instant.local.hour, 19);

  EXPECT_TRUE(read_date("now", o).timed);
  use_zone("UTC0");
}

}  // namespace
}  // namespace qorvelin::tools
