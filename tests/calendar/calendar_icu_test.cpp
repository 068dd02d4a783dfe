// Every day of the format's range, 1950877 to 8678273, against ICU4C's Hebrew
// calendar.
//
// ICU 72 (Debian 12) has one known fault: when the Tishri molad of a year that
// follows a leap year falls on a Sunday after 15 h 589 p (and before noon), it
// moves the new year off Sunday to Monday and then applies the Monday rule to
// the moved day as well, so 1 Tishri comes out on Tuesday. That year starts
// a day late, and the leap year before it gains a day. ICU then also takes the
// kinds of both years from their changed lengths (a length that is not one of
// the six counts as regular). The model below computes, from this engine's own
// molads, which years ICU moves and what it then says for each day; every
// disagreement must be exactly that, anything else fails. An ICU without the
// fault must agree everywhere.
#include <gtest/gtest.h>
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/uversion.h>

#include <cstdint>
#include <iostream>
#include <memory>
#include <vector>

#include "calendar/hebrew_date.hpp"
#include "tests/calendar/calendar_test_support.hpp"

namespace qorvelin {
namespace {

constexpr day_number range_first = 1950877;
constexpr day_number range_last = 8678273;
constexpr day_number unix_epoch_day = 2088938 + 3653;  // 1970-01-01
// Years whose days can fall in the range, with one more on each side.
constexpr std::int32_t first_year = 5341;
constexpr std::int32_t last_year = 23763;

bool is_leap_year(std::int32_t year) {
  return is_leap_position((year - 1) % 19);
}

// ICU moves 1 Tishri of `year` one day late. ICU tests the time of day
// strictly (after, not at, 15 h 589 p); no molad of the range falls on it.
bool icu_moves_new_year(std::int32_t year) {
  const std::int32_t index = year - 1;
  const auto position = static_cast<std::uint8_t>(index % 19);
  molad_time molad{};
  molad_of_month(index / 19, position, 0, molad);
  const std::int32_t day_parts = molad.hours * parts_per_hour + molad.parts;
  return follows_leap_position(position) && molad.weekday == 1 &&
         day_parts > 15 * parts_per_hour + 589 && day_parts < 18 * parts_per_hour;
}

// This engine's and ICU's 1 Tishri for every year of [first_year, last_year].
struct year_starts {
  std::vector<day_number> ours;
  std::vector<day_number> icu;
  std::int32_t moved_years = 0;
  day_number ours_of(std::int32_t year) const {
    return ours[static_cast<std::size_t>(year - first_year)];
  }
  day_number icu_of(std::int32_t year) const {
    return icu[static_cast<std::size_t>(year - first_year)];
  }
};

const year_starts& starts() {
  static const year_starts s = [] {
    year_starts r;
    day_number day = 1;
    for (std::int32_t year = 1; year <= last_year; ++year) {
      year_shape shape{};
      year_shape_of((year - 1) / 19, static_cast<std::uint8_t>((year - 1) % 19), shape);
      if (year >= first_year) {
        const bool moved = icu_moves_new_year(year);
        r.ours.push_back(day);
        r.icu.push_back(day + moved);
        r.moved_years += moved && day >= range_first && day <= range_last;
      }
      day += shape.length;
    }
    return r;
  }();
  return s;
}

// The date ICU gives under the fault for day `d`, which lies in year `year`
// of this engine; month 0 where ICU would report an error.
hebrew_date icu_model(day_number d, std::int32_t year) {
  const year_starts& s = starts();
  if (d < s.icu_of(year)) --year;
  const std::int32_t length = s.icu_of(year + 1) - s.icu_of(year);
  const bool leap = is_leap_year(year);
  const std::int32_t common_length = leap ? length - 30 : length;
  const std::int32_t kind = common_length >= 353 && common_length <= 355 ? common_length - 353 : 1;
  hebrew_date h{static_cast<std::uint8_t>(d % 7 + 1), 0, 1, year};
  std::int32_t day_of_year = d - s.icu_of(year) + 1;
  while (h.month != 0 && day_of_year > test::month_length(h.month, kind)) {
    day_of_year -= test::month_length(h.month, kind);
    h.month = test::next_month(h.month, leap);
  }
  h.day = static_cast<std::uint8_t>(day_of_year);
  return h;
}

// ICU numbers the months 0 Tishri .. 4 Shevat, 5 Adar I, 6 Adar (Adar II in a
// leap year), 7 Nisan .. 12 Elul.
std::uint8_t month_code_from_icu(std::int32_t month, bool leap) {
  if (month < 5) return static_cast<std::uint8_t>(month + 1);
  if (leap && month == 5) return 13;
  if (leap && month == 6) return 14;
  return static_cast<std::uint8_t>(month);
}

TEST(IcuFaultModel, MovedYearsOfTheRange) {
  const year_starts& s = starts();
  // The first such year of the range is 5462, 1 Tishri on Monday 3 October 1701
  // (ICU: Tuesday 4 October).
  std::int32_t first = 0;
  std::int64_t days = 0;
  for (std::int32_t year = 5342; year <= 23761; ++year) {
    if (!icu_moves_new_year(year)) continue;
    if (first == 0) first = year;
    // Every moved year here is a complete common year from Monday after a
    // regular leap year from Tuesday, which ICU makes 385 days long: not one
    // of the fourteen types. ICU's leap year is complete from Kislev 1 on,
    // its next year regular up to Heshvan 30.
    const std::int32_t length = s.ours_of(year + 1) - s.ours_of(year);
    const std::int32_t before = s.ours_of(year) - s.ours_of(year - 1);
    EXPECT_EQ(length, 355) << year;
    EXPECT_EQ(before, 384) << year;
    EXPECT_EQ(s.ours_of(year - 1) % 7 + 1, 3) << year;
    days += (before - 59) + 60;
  }
  EXPECT_EQ(first, 5462);
  EXPECT_EQ(s.ours_of(5462), 2088938 - 94322);  // 1701-10-03, 94322 days before 1960
  EXPECT_EQ(s.ours_of(5462) % 7 + 1, 2);
  std::cout << "ICU fault model: " << s.moved_years << " new years of the range move, "
            << 2 * s.moved_years << " years and " << days << " days differ\n";
}

constexpr int chunk_count = 8;

class AgainstIcu : public ::testing::TestWithParam<int> {};

TEST_P(AgainstIcu, EveryDayOfTheRange) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(
      icu::TimeZone::getGMT()->clone(), icu::Locale("he_IL@calendar=hebrew"), status));
  ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  ASSERT_STREQ(calendar->getType(), "hebrew");

  const std::int64_t span = std::int64_t{range_last} - range_first + 1;
  const auto from = static_cast<day_number>(range_first + span * GetParam() / chunk_count);
  const auto to = static_cast<day_number>(range_first + span * (GetParam() + 1) / chunk_count);
  std::int64_t unexplained = 0;
  std::int64_t predicted = 0;  // days on which the model differs from this engine
  std::int64_t faulty = 0;     // days on which ICU differs as the model says
  for (day_number d = from; d < to; ++d) {
    hebrew_date ours{};
    hebrew_date_from_day_number(d, ours);
    const hebrew_date model = icu_model(d, ours.year);

    status = U_ZERO_ERROR;
    calendar->setTime((static_cast<double>(d - unix_epoch_day) + 0.5) * 86400000.0, status);
    const std::int32_t year = calendar->get(UCAL_YEAR, status);
    const std::int32_t month = calendar->get(UCAL_MONTH, status);
    const std::int32_t day = calendar->get(UCAL_DATE, status);
    const std::int32_t weekday = calendar->get(UCAL_DAY_OF_WEEK, status);
    const hebrew_date icu =
        U_SUCCESS(status)
            ? hebrew_date{static_cast<std::uint8_t>(weekday), static_cast<std::uint8_t>(day),
                          month_code_from_icu(month, is_leap_year(year)), year}
            : hebrew_date{static_cast<std::uint8_t>(d % 7 + 1), 0, 0, 0};

    const bool model_differs = !same_date(model, ours);
    predicted += model_differs;
    if (same_date(icu, ours)) continue;
    if (model_differs && (same_date(icu, model) || (model.month == 0 && !U_SUCCESS(status)))) {
      ++faulty;
      continue;
    }
    if (unexplained++ < 10) {
      ADD_FAILURE() << "day number " << d << ": ours " << ours << ", ICU " << icu
                    << ", the fault model " << model;
    }
  }
  EXPECT_EQ(unexplained, 0);
  // The fault shows on every day it predicts or, in an ICU without it, on none.
  EXPECT_TRUE(faulty == predicted || faulty == 0) << faulty << " of " << predicted;
  std::cout << "ICU " << U_ICU_VERSION << ", day numbers " << from << " to " << to - 1 << ": "
            << faulty << " days differ, all as the fault predicts (" << predicted
            << " predicted)\n";
}

INSTANTIATE_TEST_SUITE_P(Chunks, AgainstIcu, ::testing::Range(0, chunk_count));

}  // namespace
}  // namespace qorvelin
