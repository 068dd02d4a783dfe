// Every day of the format's range, 1950877 to 8678273, against ICU4C's Hebrew
// calendar.
//
// ICU 72 (Debian 12) has one known fault: when the Tishri molad of a year that
// follows a leap year falls on a Sunday after 15 h 589 p (and before noon), it
// moves the new year off Sunday to Monday and then applies the Monday rule to
// the moved day as well, so 1 Tishri comes out on Tuesday. That year starts
// a day late, and the leap year before it gains a day. ICU then also takes the
// kinds of both years from their changed lengths (a length that is not one of
// the six counts as regular). The model below finds, from the independent
// elapsed-days reference (not from this engine), the 98 years of the range
// that ICU moves and what it then says for each day. Every day must be the
// reference's date in this engine and in ICU, or in ICU exactly the model's;
// and ICU must show the fault in all 98 pairs of years.
#include <gtest/gtest.h>
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/uversion.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <memory>
#include <vector>

#include "calendar/hebrew_date.hpp"
#include "tests/calendar/calendar_test_support.hpp"
#include "tests/calendar/elapsed_days_reference.hpp"

namespace qorvelin {
namespace {

using test::range_first;
using test::range_last;
constexpr day_number unix_epoch_day = 2088938 + 3653;  // 1970-01-01
// Years whose days can fall in the range, with one more on each side.
constexpr std::int32_t first_year = 5341;
constexpr std::int32_t last_year = 23763;
constexpr std::int32_t moved_years_of_the_range = 98;

bool is_leap_year(std::int32_t year) {
  return (7 * year + 1) % 19 < 7;
}

// ICU moves 1 Tishri of `year` one day late: the year follows a leap year and
// its molad falls on a Sunday after 15 h 589 p, which in the reference's
// parts (six hours late) is after 21 h 589 p of the molad's day. ICU tests
// the time of day strictly (after, not at, 15 h 589 p); no molad of the range
// falls on it.
bool icu_moves_new_year(std::int32_t year) {
  const std::int64_t parts = test::tishri_molad_parts(year);
  const std::int64_t day_number_of_molad = test::floor_div(parts, 25920) + 1;
  const bool sunday = day_number_of_molad % 7 + 1 == 1;
  return is_leap_year(year - 1) && sunday && test::floor_mod(parts, 25920) > 21 * 1080 + 589;
}

// The reference's and ICU's 1 Tishri for every year of [first_year, last_year].
struct year_starts {
  std::vector<day_number> reference;
  std::vector<day_number> icu;
  std::vector<day_number> moved;  // the reference's 1 Tishri of each moved year of the range
  day_number reference_of(std::int32_t year) const {
    return reference[static_cast<std::size_t>(year - first_year)];
  }
};

const year_starts& starts() {
  static const year_starts s = [] {
    year_starts r;
    for (std::int32_t year = first_year; year <= last_year; ++year) {
      const auto day = static_cast<day_number>(test::new_year_of(year));
      const bool moved = icu_moves_new_year(year);
      r.reference.push_back(day);
      r.icu.push_back(day + moved);
      if (moved && day >= range_first && day <= range_last) r.moved.push_back(day);
    }
    return r;
  }();
  return s;
}

// The date of day `d` in the calendar whose years start on `year_start`
// (years first_year onwards); month 0 where the year's length leaves the day
// in no month, which ICU reports as an error.
hebrew_date date_from_year_starts(day_number d, const std::vector<day_number>& year_start) {
  const auto next = std::upper_bound(year_start.begin(), year_start.end(), d);
  const std::int32_t year = first_year + static_cast<std::int32_t>(next - year_start.begin()) - 1;
  const std::int32_t length = *next - *(next - 1);
  const bool leap = is_leap_year(year);
  const std::int32_t common_length = leap ? length - 30 : length;
  const std::int32_t kind = common_length >= 353 && common_length <= 355 ? common_length - 353 : 1;
  hebrew_date h{static_cast<std::uint8_t>(d % 7 + 1), 0, 1, 0, year};
  std::int32_t day_of_year = d - *(next - 1) + 1;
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

TEST(icu_fault_model, moved_years_of_the_range) {
  const year_starts& s = starts();
  // The first such year of the range is 5462, 1 Tishri on Monday 3 October 1701
  // (ICU: Tuesday 4 October).
  std::int64_t days = 0;
  for (const day_number start : s.moved) {
    const auto year = static_cast<std::int32_t>(
        first_year +
        (std::find(s.reference.begin(), s.reference.end(), start) - s.reference.begin()));
    // Every moved year here is a complete common year from Monday after a
    // regular leap year from Tuesday, which ICU makes 385 days long: not one
    // of the fourteen types. ICU's leap year is complete from Kislev 1 on,
    // its next year regular up to Heshvan 30.
    const std::int32_t length = s.reference_of(year + 1) - s.reference_of(year);
    const std::int32_t before = s.reference_of(year) - s.reference_of(year - 1);
    EXPECT_EQ(length, 355) << year;
    EXPECT_EQ(before, 384) << year;
    EXPECT_EQ(s.reference_of(year - 1) % 7 + 1, 3) << year;
    days += (before - 59) + 60;
  }
  ASSERT_EQ(s.moved.size(), std::size_t{moved_years_of_the_range});
  EXPECT_EQ(s.moved.front(), s.reference_of(5462));
  EXPECT_EQ(s.reference_of(5462), 2088938 - 94322);  // 1701-10-03, 94322 days before 1960
  EXPECT_EQ(s.reference_of(5462) % 7 + 1, 2);
  std::cout << "ICU fault model: " << s.moved.size() << " new years of the range move, "
            << 2 * s.moved.size() << " years and " << days << " days differ\n";
}

constexpr int chunk_count = 8;

class against_icu : public ::testing::TestWithParam<int> {};

TEST_P(against_icu, every_day_of_the_range) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(
      icu::TimeZone::getGMT()->clone(), icu::Locale("he_IL@calendar=hebrew"), status));
  ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  ASSERT_STREQ(calendar->getType(), "hebrew");

  const std::int64_t span = std::int64_t{range_last} - range_first + 1;
  const auto from = static_cast<day_number>(range_first + span * GetParam() / chunk_count);
  const auto to = static_cast<day_number>(range_first + span * (GetParam() + 1) / chunk_count);
  const year_starts& s = starts();
  std::int64_t unexplained = 0;
  std::int64_t predicted = 0;   // days on which the model differs from the reference
  std::int64_t faulty = 0;      // days on which ICU differs as the model says
  std::size_t pairs_found = 0;  // moved years whose new year ICU shows a day late
  for (day_number d = from; d < to; ++d) {
    hebrew_date ours{};
    hebrew_date_from_day_number(d, ours);
    const hebrew_date reference = date_from_year_starts(d, s.reference);
    const hebrew_date model = date_from_year_starts(d, s.icu);

    status = U_ZERO_ERROR;
    calendar->setTime((static_cast<double>(d - unix_epoch_day) + 0.5) * 86400000.0, status);
    const std::int32_t year = calendar->get(UCAL_YEAR, status);
    const std::int32_t month = calendar->get(UCAL_MONTH, status);
    const std::int32_t day = calendar->get(UCAL_DATE, status);
    const std::int32_t weekday = calendar->get(UCAL_DAY_OF_WEEK, status);
    const hebrew_date icu =
        U_SUCCESS(status)
            ? hebrew_date{static_cast<std::uint8_t>(weekday), static_cast<std::uint8_t>(day),
                          month_code_from_icu(month, is_leap_year(year)), 0, year}
            : hebrew_date{static_cast<std::uint8_t>(d % 7 + 1), 0, 0, 0, 0};

    const bool model_differs = !same_date(model, reference);
    predicted += model_differs;
    const bool icu_as_model =
        model_differs && (same_date(icu, model) || (model.month == 0 && !U_SUCCESS(status)));
    faulty += icu_as_model;
    pairs_found += icu_as_model && std::binary_search(s.moved.begin(), s.moved.end(), d);
    if (same_date(ours, reference) && (same_date(icu, reference) || icu_as_model)) continue;
    if (unexplained++ < 10) {
      ADD_FAILURE() << "day number " << d << ": ours " << ours << ", reference " << reference
                    << ", ICU " << icu << ", the fault model " << model;
    }
  }
  EXPECT_EQ(unexplained, 0);
  // The fault shows on every day it predicts, and so in every pair of years
  // whose new year lies in this part of the range.
  const auto pairs_here =
      static_cast<std::size_t>(std::lower_bound(s.moved.begin(), s.moved.end(), to) -
                               std::lower_bound(s.moved.begin(), s.moved.end(), from));
  EXPECT_EQ(faulty, predicted);
  EXPECT_EQ(pairs_found, pairs_here);
  std::cout << "ICU " << U_ICU_VERSION << ", day numbers " << from << " to " << to - 1 << ": "
            << faulty << " days differ, all as the fault predicts (" << predicted
            << " predicted), in " << pairs_found << " of " << pairs_here << " pairs of years\n";
}

INSTANTIATE_TEST_SUITE_P(chunks, against_icu, ::testing::Range(0, chunk_count));

}  // namespace
}  // namespace qorvelin
