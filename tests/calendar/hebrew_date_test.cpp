// Worked examples of the calendar engine and the postponement thresholds at
// their exact parts.
#include "calendar/reference.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

#include "tests/calendar/elapsed_days_reference.hpp"

namespace qorvelin {
namespace {

struct molad_case {
  std::int32_t cycle;
  std::uint8_t position;
  std::uint8_t months;
  molad_time expected;
  std::uint8_t new_year;  // new_year_weekday of the result; 0 where months != 0
};

// Years: cycle * 19 + position + 1.
constexpr molad_case molad_cases[] = {
    {0, 0, 0, {2, 5, 204}, 2},       // year 1: the epoch, new year on the molad's day
    {0, 0, 1, {3, 17, 997}, 0},      // Heshvan of year 1
    {1, 0, 0, {4, 21, 799}, 5},      // year 20: epoch plus one cycle
    {304, 7, 0, {6, 11, 882}, 7},    // 5784: Friday is barred
    {304, 7, 6, {1, 16, 240}, 0},    // 5784, six months on
    {304, 12, 0, {3, 9, 368}, 5},    // 5789: Tuesday at or after 9 h 204 p in a common year
    {303, 8, 0, {2, 16, 876}, 3},    // 5766: Monday at or after 15 h 589 p after a leap year
    {300, 14, 0, {2, 21, 533}, 3},   // 5715: Monday after noon
    {300, 2, 0, {5, 20, 96}, 7},     // 5703: after noon, Friday barred, so Saturday
    {300, 18, 0, {7, 21, 510}, 2},   // 5719: after noon, Sunday barred, so Monday
    {304, 0, 0, {7, 20, 724}, 2},    // 5777
    {299, 18, 0, {5, 4, 995}, 5},    // 5700: no rule applies
    {10165, 15, 0, {3, 9, 204}, 5},  // 193151: exactly 9 h 204 p on a Tuesday, common year
    {4651, 0, 0, {2, 15, 589}, 3},   // 88370: exactly 15 h 589 p on a Monday after a leap year
    {3989, 3, 0, {7, 18, 0}, 2},     // 75795: exactly noon on Saturday
};

TEST(molad_of_month, worked_examples) {
  for (const molad_case& c : molad_cases) {
    SCOPED_TRACE(::testing::Message()
                 << "cycle " << c.cycle << " position " << +c.position << " months " << +c.months);
    molad_time m{0, 0, -1};
    const molad_time& returned = molad_of_month(c.cycle, c.position, c.months, m);
    EXPECT_EQ(&returned, &m);
    EXPECT_EQ(m.weekday, c.expected.weekday);
    EXPECT_EQ(m.hours, c.expected.hours);
    EXPECT_EQ(m.parts, c.expected.parts);
    if (c.new_year != 0) {
      EXPECT_EQ(new_year_weekday(m, c.position), c.new_year);
    }
  }
}

struct threshold_case {
  molad_time molad;
  std::uint8_t position;
  std::uint8_t expected;
};

// Position 1 is a common year after a common year, 2 a leap year after a common
// year, 3 a common year after a leap year; position 0 follows position 18.
constexpr threshold_case threshold_cases[] = {
    // Tuesday, 9 h 204 p, common years only.
    {{3, 9, 203}, 1, 3},
    {{3, 9, 204}, 1, 5},
    {{3, 9, 204}, 2, 3},
    // Monday, 15 h 589 p, only after a leap year.
    {{2, 15, 588}, 3, 2},
    {{2, 15, 589}, 3, 3},
    {{2, 15, 589}, 0, 3},
    {{2, 15, 589}, 1, 2},
    // Noon: the next day, skipping a barred one.
    {{2, 17, 1079}, 1, 2},
    {{2, 18, 0}, 1, 3},
    {{3, 17, 1079}, 2, 3},
    {{3, 18, 0}, 2, 5},
    {{5, 17, 1079}, 1, 5},
    {{5, 18, 0}, 1, 7},
    {{7, 17, 1079}, 1, 7},
    {{7, 18, 0}, 1, 2},
    // Sunday, Wednesday, Friday move one day, whatever the hour, and no
    // further: a Sunday molad late in the day after a leap year gives Monday.
    {{1, 0, 0}, 1, 2},
    {{4, 9, 204}, 1, 5},
    {{6, 23, 1079}, 2, 7},
    {{1, 16, 0}, 0, 2},
    {{1, 18, 0}, 3, 2},
};

TEST(new_year_weekday, thresholds_at_their_exact_part) {
  for (const threshold_case& c : threshold_cases) {
    EXPECT_EQ(new_year_weekday(c.molad, c.position), c.expected)
        << "molad " << +c.molad.weekday << " d " << +c.molad.hours << " h " << c.molad.parts
        << " p at position " << +c.position;
  }
}

TEST(weekday_distance, counts_forward_steps) {
  struct distance_case {
    std::uint8_t from, to, expected;
  };
  constexpr distance_case cases[] = {{7, 2, 2}, {2, 7, 5}, {3, 3, 0}, {1, 7, 6}, {7, 1, 1}};
  for (const distance_case& c : cases) {
    EXPECT_EQ(weekday_distance(c.from, c.to), c.expected) << +c.from << " -> " << +c.to;
  }
}

struct shape_case {
  std::int32_t year;
  year_shape expected;
};

constexpr shape_case shape_cases[] = {
    {5783, {355, 2, 2}}, {5784, {383, 7, 0}}, {5785, {355, 5, 2}}, {5776, {385, 2, 2}},
    {5777, {353, 2, 0}}, {5766, {354, 3, 1}}, {1, {355, 2, 2}},
};

TEST(year_shape, worked_examples_and_their_first_and_last_days) {
  for (const shape_case& c : shape_cases) {
    SCOPED_TRACE(::testing::Message() << "year " << c.year);
    const std::int32_t index = c.year - 1;
    year_shape s{0, 0, -1};
    const year_shape& returned =
        year_shape_of(index / 19, static_cast<std::uint8_t>(index % 19), s);
    EXPECT_EQ(&returned, &s);
    EXPECT_EQ(s.length, c.expected.length);
    EXPECT_EQ(s.new_year_weekday, c.expected.new_year_weekday);
    EXPECT_EQ(s.kind, c.expected.kind);

    hebrew_date first{};
    EXPECT_EQ(&hebrew_date_from_day_of_year(1, index, first), &first);
    EXPECT_EQ(first.weekday, c.expected.new_year_weekday);
    EXPECT_EQ(first.day, 1);
    EXPECT_EQ(first.month, 1);
    EXPECT_EQ(first.year, c.year);
    hebrew_date last{};
    hebrew_date_from_day_of_year(c.expected.length, index, last);
    EXPECT_EQ(last.day, 29);
    EXPECT_EQ(last.month, 12);
    EXPECT_EQ(last.year, c.year);
    EXPECT_EQ(last.weekday, (c.expected.new_year_weekday + c.expected.length - 2) % 7 + 1);
  }
}

struct conversion_case {
  day_number day;
  hebrew_date expected;  // weekday, day, month, year
};

constexpr conversion_case conversion_cases[] = {
    {1, {2, 1, 1, 0, 1}},             // epoch
    {1950877, {6, 27, 4, 0, 5342}},   // 1582-01-01, first day of the format's range
    {2088937, {5, 30, 3, 0, 5720}},   // 1959-12-31
    {2088938, {6, 1, 4, 0, 5720}},    // 1960-01-01
    {2103548, {7, 23, 4, 0, 5760}},   // 2000-01-01
    {2109667, {1, 29, 12, 0, 5776}},  // 2016-10-02: the cycle's first new year comes later
    {2109668, {2, 1, 1, 0, 5777}},    // 2016-10-03
    {2112001, {4, 1, 6, 0, 5783}},    // 2023-02-22, Adar of a common year
    {2112206, {6, 29, 12, 0, 5783}},  // 2023-09-15
    {2112207, {7, 1, 1, 0, 5784}},    // 2023-09-16
    {2112294, {3, 29, 3, 0, 5784}},   // 2023-12-12, last of Kislev in a deficient year
    {2112295, {4, 1, 4, 0, 5784}},    // 2023-12-13
    {2112354, {7, 1, 13, 0, 5784}},   // 2024-02-10, Adar I
    {2112384, {2, 1, 14, 0, 5784}},   // 2024-03-11, Adar II
    {2112413, {3, 1, 7, 0, 5784}},    // 2024-04-09, Nisan
    {2112649, {1, 30, 2, 0, 5785}},   // 2024-12-01, Heshvan 30 of a complete year
    {8678273, {3, 29, 1, 0, 23761}},  // last day of the format's range
};

TEST(hebrew_date_from_day_number, worked_conversions) {
  for (const conversion_case& c : conversion_cases) {
    hebrew_date h{0, 0, 0, 0xA5, -1};
    const hebrew_date& returned = hebrew_date_from_day_number(c.day, h);
    EXPECT_EQ(&returned, &h);
    EXPECT_EQ(h.weekday, c.expected.weekday) << "day number " << c.day;
    EXPECT_EQ(h.day, c.expected.day) << "day number " << c.day;
    EXPECT_EQ(h.month, c.expected.month) << "day number " << c.day;
    EXPECT_EQ(h.year, c.expected.year) << "day number " << c.day;
    EXPECT_EQ(h.reserved, 0) << "day number " << c.day;
  }
}

// The worked conversions read backwards.
TEST(day_number_from_hebrew_date, worked_conversions_backwards) {
  for (const conversion_case& c : conversion_cases) {
    day_number d = -1;
    EXPECT_EQ(day_number_from_hebrew_date(c.expected.year, c.expected.month, c.expected.day, d),
              hebrew_date_check::ok)
        << "day number " << c.day;
    EXPECT_EQ(d, c.day) << c.expected.year << "-" << +c.expected.month << "-" << +c.expected.day;
  }
}

struct inverse_case {
  std::int32_t year, month, day;
  hebrew_date_check expected;
  day_number day_number_if_ok;
};

constexpr std::int32_t int_max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int_min = std::numeric_limits<std::int32_t>::min();

constexpr inverse_case inverse_cases[] = {
    {5785, 2, 30, hebrew_date_check::ok, 2112649},           // Heshvan 30 of a complete year
    {5784, 2, 30, hebrew_date_check::day_not_in_month, 0},   // Heshvan of a deficient year
    {5766, 2, 30, hebrew_date_check::day_not_in_month, 0},   // and of a regular one
    {5766, 3, 30, hebrew_date_check::ok, 2105739},           // Kislev 30 of a regular year
    {5784, 3, 30, hebrew_date_check::day_not_in_month, 0},   // Kislev of a deficient year
    {5784, 4, 30, hebrew_date_check::day_not_in_month, 0},   // Tevet has 29
    {5784, 14, 30, hebrew_date_check::day_not_in_month, 0},  // Adar II has 29
    {5784, 13, 30, hebrew_date_check::ok, 2112383},          // Adar I has 30
    {5783, 6, 30, hebrew_date_check::day_not_in_month, 0},   // Adar has 29
    {5784, 1, 0, hebrew_date_check::day_not_in_month, 0},
    {5784, 1, 31, hebrew_date_check::day_not_in_month, 0},
    {5784, 1, int_max, hebrew_date_check::day_not_in_month, 0},
    {5784, 1, int_min, hebrew_date_check::day_not_in_month, 0},
    {5783, 13, 1, hebrew_date_check::month_not_in_year, 0},  // a 12-month year
    {5783, 14, 1, hebrew_date_check::month_not_in_year, 0},
    {5783, 6, 1, hebrew_date_check::ok, 2112001},
    {5784, 6, 1, hebrew_date_check::month_not_in_year, 0},  // a 13-month year
    {5784, 0, 1, hebrew_date_check::month_not_in_year, 0},
    {5784, 15, 1, hebrew_date_check::month_not_in_year, 0},
    {5784, int_min, 1, hebrew_date_check::month_not_in_year, 0},
    {5784, 0, 31, hebrew_date_check::month_not_in_year, 0},  // the month is checked first
    {first_hebrew_year, 1, 1, hebrew_date_check::ok, 1},     // the first year starts on day 1
    {first_hebrew_year - 1, 1, 1, hebrew_date_check::year_out_of_range, 0},
    {-5784, 1, 1, hebrew_date_check::year_out_of_range, 0},
    {int_min, 1, 1, hebrew_date_check::year_out_of_range, 0},
    // The last year whose days are all day numbers ends on 2^31 - 2; the next
    // one starts on 2^31 - 1 and ends beyond.
    {last_hebrew_year, 12, 29, hebrew_date_check::ok, int_max - 1},
    {last_hebrew_year + 1, 1, 1, hebrew_date_check::year_out_of_range, 0},
    {int_max, 1, 1, hebrew_date_check::year_out_of_range, 0},
    {0, 0, 0, hebrew_date_check::year_out_of_range, 0},  // the year is checked first
};

TEST(day_number_from_hebrew_date, refusals_leave_the_result_alone) {
  for (const inverse_case& c : inverse_cases) {
    SCOPED_TRACE(::testing::Message() << c.year << "-" << c.month << "-" << c.day);
    day_number d = -7;
    EXPECT_EQ(day_number_from_hebrew_date(c.year, c.month, c.day, d), c.expected);
    EXPECT_EQ(d, c.expected == hebrew_date_check::ok ? c.day_number_if_ok : -7);
    const std::int32_t length = hebrew_month_length(c.year, c.month);
    if (c.expected == hebrew_date_check::ok) {
      EXPECT_GE(length, c.day);
    } else if (c.expected == hebrew_date_check::day_not_in_month) {
      EXPECT_TRUE(length == 29 || length == 30);
    } else {
      EXPECT_EQ(length, 0);
    }
  }
}

// The plain rules the year tables are built from (new-year days by late molad
// and postponement thresholds, one year stepped to the next), at run time
// against the elapsed-days reference: the first and last years of the domain,
// and each year whose molad falls on a threshold's exact part, with its
// neighbours.
TEST(plain_new_years, agree_with_elapsed_days) {
  std::vector<std::int32_t> years;
  for (std::int32_t y = first_hebrew_year; y < first_hebrew_year + 20000; ++y) years.push_back(y);
  for (std::int32_t y = last_hebrew_year - 20000; y <= last_hebrew_year; ++y) years.push_back(y);
  for (const std::int32_t exact : {193151, 88370, 75795})
    for (std::int32_t y = exact - 1; y <= exact + 1; ++y) years.push_back(y);
  for (const std::int32_t year : years) {
    SCOPED_TRACE(year);
    const std::int64_t first = test::new_year_of(year);
    const std::int64_t next = test::new_year_of(year + 1);
    ASSERT_EQ(detail::new_year_day_number(year - 1), first);
    const detail::year_span plain =
        detail::year_span_by_new_years(detail::late_molad_of_year(year - 1));
    ASSERT_EQ(plain.first, first);
    ASSERT_EQ(plain.length, next - first);
  }
}

}  // namespace
}  // namespace qorvelin
