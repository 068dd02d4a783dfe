// +FORMAT's conversions of the time, each against its exact text, at the
// edges where a slip shows: midnight and noon in 12-hour form, offsets west
// of UTC and of half an hour, an instant before 1970.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "tools/showing/time_conversions.hpp"

namespace qorvelin::tools {
namespace {

// The seconds, the local clock and the offset are stored as given and never reconciled, so a case
// can pair any clock time with any offset. The date is 2025-01-01 in each instant, whatever its
// seconds.
local_instant at(std::int64_t seconds, std::int32_t hour, std::int32_t minute, std::int32_t second,
                 std::int32_t offset, const char* zone) {
  local_instant instant;
  instant.seconds = seconds;
  instant.local = {{2025, 1, 1}, hour, minute, second};
  instant.utc_offset = offset;
  std::strncpy(instant.zone, zone, sizeof instant.zone - 1);
  return instant;
}

// A conversion letter with the number of colons before it, the exact text wanted for the instant,
// and the value the numeric flag must come back with.
struct time_case {
  char conversion;
  int colons;
  local_instant instant;
  std::string_view text;
  bool numeric;
};

const local_instant morning = at(1735702507, 9, 5, 7, 19800, "IST");   // 09:05:07 +05:30
const local_instant midnight = at(-18000, 0, 0, 0, -5 * 3600, "EST");  // 1970-01-01 00:00 -05
const local_instant noon = at(43200, 12, 30, 59, 0, "UTC");
// West of UTC with a half hour: -12600 seconds must split as 3 hours and 30 minutes under one
// sign. Rounding the hours down would give -4 instead.
const local_instant evening = at(0, 23, 0, 0, -(3 * 3600 + 1800), "NST");  // -03:30

// The rows copy the instants above, which must therefore stay defined before the table. Numeric is
// true for a lone number, blank-padded or negative ones included, and false for words, offsets and
// composed times such as 09:05:07.
const time_case time_cases[] = {
    {'H', 0, morning, "09", true},           {'H', 0, evening, "23", true},
    {'I', 0, midnight, "12", true},          {'I', 0, noon, "12", true},
    {'I', 0, evening, "11", true},           {'k', 0, morning, " 9", true},
    {'l', 0, midnight, "12", true},          {'l', 0, evening, "11", true},
    {'M', 0, morning, "05", true},           {'S', 0, noon, "59", true},
    {'s', 0, morning, "1735702507", true},   {'s', 0, midnight, "-18000", true},
    {'p', 0, midnight, "AM", false},         {'p', 0, noon, "PM", false},
    {'P', 0, morning, "am", false},          {'T', 0, morning, "09:05:07", false},
    {'R', 0, noon, "12:30", false},          {'r', 0, midnight, "12:00:00 AM", false},
    {'r', 0, evening, "11:00:00 PM", false}, {'Z', 0, morning, "IST", false},
    {'z', 0, morning, "+0530", false},       {'z', 0, midnight, "-0500", false},
    {'z', 0, evening, "-0330", false},       {'z', 1, morning, "+05:30", false},
    {'z', 1, noon, "+00:00", false},         {'z', 2, evening, "-03:30:00", false},
    {'z', 3, midnight, "-05", false},  // as precise as needed
    {'z', 3, morning, "+05:30", false},      {'z', 3, noon, "+00", false},
};

TEST(time_conversions, each_at_its_edges) {
  for (const time_case& c : time_cases) {
    char text[64];
    // Starts as the opposite of the wanted value, so a conversion that leaves the flag unset
    // fails.
    bool numeric = !c.numeric;
    const std::size_t length =
        write_time_conversion(c.conversion, c.colons, c.instant, text, sizeof text, numeric);
    // Two colons and z give "::z", shown as %::z in a failure.
    const std::string name = std::string(static_cast<std::size_t>(c.colons), ':') + c.conversion;
    EXPECT_EQ(std::string_view(text, length), c.text) << "%" << name;
    EXPECT_EQ(numeric, c.numeric) << "%" << name;
  }
}

// Each letter accepted here without colons has a row in time_cases.
TEST(time_conversions, which_there_are) {
  for (const char c : std::string_view("HIklMSpPrRTsZz"))
    EXPECT_TRUE(is_time_conversion(c, 0)) << c;
  for (const char c : std::string_view("dmYyABFjaen%N"))
    EXPECT_FALSE(is_time_conversion(c, 0)) << c;
  // Three colons is the most z takes.
  EXPECT_TRUE(is_time_conversion('z', 3));
  EXPECT_FALSE(is_time_conversion('z', 4));
  EXPECT_FALSE(is_time_conversion('H', 1));  // %:H stays the Gregorian conversion's business
}

}  // namespace
}  // namespace qorvelin::tools
