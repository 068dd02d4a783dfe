// Whole-range checks of the calendar engine:
//  - every year whose days are all day numbers (years 1 to 5879541) against
//    the elapsed-days arithmetic of Dershowitz and Reingold ("Calendrical
//    Calculations": hebrew-calendar-elapsed-days and
//    hebrew-year-length-correction), here as total parts in 64-bit integers;
//  - every day of the format's range, 1950877 to 8678273, for its weekday,
//    its succession from the day before and its month lengths, with a
//    histogram of the fourteen year types.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

#include "calendar/reference.hpp"
#include "tests/calendar/calendar_test_support.hpp"
#include "tests/calendar/elapsed_days_reference.hpp"

namespace qorvelin {
namespace {

using test::elapsed_days;
using test::floor_div;
using test::new_year_day;
using test::new_year_of;
using test::range_first;
using test::range_last;

// Stops a systematic fault from printing a million lines.
class failure_log {
 public:
  template <typename F>
  void add(F&& describe) {
    if (count_++ < 10) ADD_FAILURE() << describe();
  }
  std::int64_t count() const { return count_; }

 private:
  std::int64_t count_ = 0;
};

// The smallest day number whose year estimate is year index `index`: the
// first day of the first cycle bucket that names it, in the year's own cycle
// or, for a cycle's first year, as the twentieth of the cycle before.
std::int64_t first_day_of_estimate(std::int64_t index) {
  __extension__ using wide = unsigned __int128;
  std::int64_t first = std::numeric_limits<std::int64_t>::max();
  for (std::int64_t cycle = index / 19 - 1; cycle <= index / 19; ++cycle) {
    if (cycle < 0) continue;
    for (std::size_t bucket = 0; bucket < detail::cycle_buckets; ++bucket) {
      if (static_cast<std::int64_t>(detail::bucket_estimate(
              detail::cycle_bucket_entries[bucket])) != index - 19 * cycle) {
        continue;
      }
      const wide place = static_cast<wide>(cycle) << 64 | static_cast<wide>(bucket)
                                                              << detail::cycle_bucket_shift;
      first = std::min(first, static_cast<std::int64_t>((place + detail::cycle_scale - 1) /
                                                        detail::cycle_scale));
      break;
    }
  }
  return first;
}

// The date `before` days before the 1 Tishri of year `year`: Elul, Av,
// Tammuz and Sivan have the same lengths in every year.
hebrew_date date_before_new_year(std::int64_t before /* [1, 118] */, std::int32_t year,
                                 std::uint8_t weekday) {
  constexpr std::array<std::pair<std::uint8_t, std::int64_t>, 4> months = {
      {{12, 29}, {11, 30}, {10, 29}, {9, 30}}};
  for (const auto& [month, days] : months) {
    if (before <= days) {
      return hebrew_date{weekday, static_cast<std::uint8_t>(days + 1 - before), month, 0, year - 1};
    }
    before -= days;
  }
  return hebrew_date{};
}

TEST(against_elapsed_days, every_year_of_the_day_number_domain) {
  constexpr std::int64_t last_day = std::numeric_limits<day_number>::max();
  failure_log failures;
  std::int64_t elapsed[4] = {elapsed_days(0), elapsed_days(1), elapsed_days(2), elapsed_days(3)};
  std::int64_t years = 0;
  std::int64_t early_days = 0;  // the most days before a new year that its estimate reaches
  for (std::int64_t year = 1;; ++year) {
    const std::int64_t start = new_year_day(elapsed[0], elapsed[1], elapsed[2]);
    const std::int64_t next = new_year_day(elapsed[1], elapsed[2], elapsed[3]);
    if (next - 1 > last_day) break;
    ++years;
    const std::int32_t length = static_cast<std::int32_t>(next - start);
    const auto weekday = static_cast<std::uint8_t>(start % 7 + 1);
    const bool leap = (7 * year + 1) % 19 < 7;
    const std::int32_t kind = length - (leap ? 383 : 353);
    if (kind < 0 || kind > 2 || ((0x52 >> weekday) & 1)) {
      failures.add([&] {
        return ::testing::Message()
               << "reference year " << year << ": " << length << " days from weekday " << +weekday;
      });
    }

    const auto index = static_cast<std::int32_t>(year - 1);
    year_shape shape{};
    year_shape_of(index / 19, static_cast<std::uint8_t>(index % 19), shape);
    hebrew_date first{};
    hebrew_date last{};
    hebrew_date_from_day_number(static_cast<day_number>(start), first);
    hebrew_date_from_day_number(static_cast<day_number>(next - 1), last);
    const hebrew_date want_first{weekday, 1, 1, 0, static_cast<std::int32_t>(year)};
    const hebrew_date want_last{static_cast<std::uint8_t>((next - 1) % 7 + 1), 29, 12, 0,
                                static_cast<std::int32_t>(year)};
    day_number first_back = 0;
    day_number last_back = 0;
    const bool back =
        day_number_from_hebrew_date(first.year, 1, 1, first_back) == hebrew_date_check::ok &&
        day_number_from_hebrew_date(last.year, 12, 29, last_back) == hebrew_date_check::ok &&
        first_back == start && last_back == next - 1;
    if (shape.length != length || shape.new_year_weekday != weekday || shape.kind != kind ||
        !same_date(first, want_first) || !same_date(last, want_last) || !back) {
      failures.add([&] {
        return ::testing::Message()
               << "year " << year << " (day numbers " << start << " to " << next - 1
               << "): reference " << length << " days from weekday " << +weekday << ", shape {"
               << shape.length << ", " << +shape.new_year_weekday << ", " << shape.kind
               << "}, first day " << first << ", last day " << last << ", back to " << first_back
               << " and " << last_back;
      });
    }
    // The first day whose estimate is this year: when it comes before the
    // new year, it and every day after it lie in the year before's last
    // months, which the conversion reads from this year's rows (no second
    // year).
    const std::int64_t first_estimated = std::max<std::int64_t>(1, first_day_of_estimate(index));
    if (first_estimated < start) {
      early_days = std::max(early_days, start - first_estimated);
      hebrew_date early{};
      hebrew_date_from_day_number(static_cast<day_number>(first_estimated), early);
      const hebrew_date want_early =
          date_before_new_year(start - first_estimated, static_cast<std::int32_t>(year),
                               static_cast<std::uint8_t>(first_estimated % 7 + 1));
      if (!same_date(early, want_early)) {
        failures.add([&] {
          return ::testing::Message() << "year " << year << ": day " << first_estimated
                                      << ", the first of its estimate, gives " << early;
        });
      }
    }
    elapsed[0] = elapsed[1];
    elapsed[1] = elapsed[2];
    elapsed[2] = elapsed[3];
    elapsed[3] = elapsed_days(year + 3);
  }
  EXPECT_EQ(years, 5879541);
  // The rows' lead takes in every such day whatever the new-year offset;
  // the buckets' span of 108 days reaches back into Sivan.
  EXPECT_GE(early_days, 89);
  EXPECT_LE(early_days, detail::row_lead + 1);
  EXPECT_EQ(years, last_hebrew_year);
  EXPECT_EQ(failures.count(), 0);
}

// The documented double-precision steps (a day's cycle, and the day of that
// cycle's first molad) agree with exact integer arithmetic on the mean month,
// which the conversion uses, for every day number. Both cycle functions only
// ever step up, so agreeing where each cycle starts is agreeing everywhere.
TEST(double_steps, agree_with_exact_arithmetic) {
  constexpr std::int64_t cycle_parts = 179876755;  // 6939 d 16 h 595 p
  const auto last_cycle =
      std::int64_t{std::numeric_limits<day_number>::max()} * 25920 / cycle_parts;
  failure_log failures;
  for (std::int64_t c = 0; c <= last_cycle; ++c) {
    const std::int64_t start = std::max<std::int64_t>(1, floor_div(c * cycle_parts + 25919, 25920));
    const auto cycle_of = [](std::int64_t d) {
      return static_cast<std::int64_t>(static_cast<double>(d) / cycle_days);
    };
    const auto molad_day =
        static_cast<std::int64_t>(static_cast<double>(c) * cycle_days + epoch_fraction);
    if (cycle_of(start) != c || (c > 0 && cycle_of(start - 1) != c - 1) ||
        molad_day != floor_div(c * cycle_parts + 5604, 25920)) {
      failures.add([&] { return ::testing::Message() << "cycle " << c << " from day " << start; });
    }
  }
  EXPECT_EQ(failures.count(), 0);
}

TEST(whole_format_range, every_day_follows_the_day_before) {
  failure_log failures;

  // Start on the 1 Tishri before the range so that every year is seen whole.
  day_number d = range_first;
  hebrew_date prev{};
  for (hebrew_date_from_day_number(d, prev); prev.day != 1 || prev.month != 1;) {
    hebrew_date_from_day_number(--d, prev);
  }
  year_shape shape{};
  year_shape_of((prev.year - 1) / 19, static_cast<std::uint8_t>((prev.year - 1) % 19), shape);
  std::int32_t day_of_year = 1;
  day_number year_start = d;
  // Years wholly inside the range by type: [kind + 3 * leap][new-year weekday].
  std::array<std::array<std::int64_t, 8>, 6> histogram{};

  for (++d; d <= range_last; ++d) {
    hebrew_date h{};
    hebrew_date_from_day_number(d, h);
    const bool leap = shape.length > 380;
    bool follows = false;
    if (h.year == prev.year) {
      ++day_of_year;
      follows = (h.month == prev.month && h.day == prev.day + 1) ||
                (h.day == 1 && prev.day == test::month_length(prev.month, shape.kind) &&
                 h.month == test::next_month(prev.month, leap));
    } else {
      // The old year ends on 29 Elul after exactly its length in days, and
      // the new one starts on its new-year weekday, never Sunday, Wednesday
      // or Friday.
      follows = h.year == prev.year + 1 && h.month == 1 && h.day == 1 && prev.month == 12 &&
                prev.day == 29 && day_of_year == shape.length && shape.kind >= 0 && shape.kind <= 2;
      if (follows && year_start >= range_first) {
        ++histogram[static_cast<std::size_t>(shape.kind + 3 * leap)][shape.new_year_weekday];
      }
      year_shape_of((h.year - 1) / 19, static_cast<std::uint8_t>((h.year - 1) % 19), shape);
      day_of_year = 1;
      year_start = d;
      if (h.weekday != shape.new_year_weekday || ((0x52 >> h.weekday) & 1)) follows = false;
    }
    hebrew_date by_day_of_year{};
    hebrew_date_from_day_of_year(day_of_year, h.year - 1, by_day_of_year);
    if (!follows || h.weekday != d % 7 + 1 || !same_date(h, by_day_of_year)) {
      failures.add([&] {
        return ::testing::Message()
               << "day number " << d << ": " << h << " after " << prev << ", day " << day_of_year
               << " of its year gives " << by_day_of_year;
      });
    }
    prev = h;
  }
  EXPECT_EQ(failures.count(), 0);

  // The fourteen types of year, lengths 353..355 and 383..385 by new-year
  // weekday, each as often as the elapsed-days reference has it over the
  // years wholly inside the range, 5343 to 23760 (the counts were generated
  // by that reference, which the loop below runs again), and no other.
  struct year_type_count {
    std::size_t type;  // kind + 3 * leap
    std::uint8_t new_year_weekday;
    std::int64_t years;
  };
  constexpr year_type_count counts[14] = {
      {0, 2, 1052}, {0, 7, 797},  {1, 3, 1152}, {1, 5, 3324}, {2, 2, 2172},
      {2, 5, 610},  {2, 7, 2526}, {3, 2, 1068}, {3, 5, 713},  {3, 7, 1069},
      {4, 3, 967},  {5, 2, 872},  {5, 5, 1226}, {5, 7, 870},
  };
  std::array<std::array<std::int64_t, 8>, 6> reference{};
  for (std::int64_t year = 5343; year <= 23760; ++year) {
    const std::int64_t start = new_year_of(year);
    const std::int64_t next = new_year_of(year + 1);
    const bool leap = (7 * year + 1) % 19 < 7;
    const std::int64_t kind = next - start - (leap ? 383 : 353);
    ASSERT_TRUE(kind >= 0 && kind <= 2) << "reference year " << year;
    ++reference[static_cast<std::size_t>(kind + 3 * leap)][static_cast<std::size_t>(start % 7 + 1)];
  }
  std::array<std::array<std::int64_t, 8>, 6> pinned{};
  for (const year_type_count& c : counts) pinned[c.type][c.new_year_weekday] = c.years;
  EXPECT_EQ(reference, pinned) << "the reference's counts changed";
  for (const year_type_count& c : counts) {
    EXPECT_EQ(histogram[c.type][c.new_year_weekday], c.years)
        << (c.type % 3 + (c.type < 3 ? 353 : 383)) << " days from weekday " << +c.new_year_weekday;
  }
  EXPECT_EQ(histogram, pinned);
}

// Day to date and back for every day of the format's range; and in each of its
// years, every month code's length and the refusal of the day past it.
TEST(whole_format_range, every_day_round_trips) {
  failure_log failures;
  for (day_number d = range_first; d <= range_last; ++d) {
    hebrew_date h{};
    hebrew_date_from_day_number(d, h);
    day_number back = -1;
    const hebrew_date_check check = day_number_from_hebrew_date(h.year, h.month, h.day, back);
    if (check != hebrew_date_check::ok || back != d) {
      failures.add([&] {
        return ::testing::Message() << "day number " << d << ": " << h << " gives back " << back
                                    << " (check " << static_cast<int>(check) << ")";
      });
    }
    if (h.month != 1 || h.day != 1) continue;
    year_shape shape{};
    year_shape_of((h.year - 1) / 19, static_cast<std::uint8_t>((h.year - 1) % 19), shape);
    const bool leap = shape.length > 380;
    for (std::uint8_t month = 0; month <= 15; ++month) {
      const bool in_year =
          month >= 1 && month <= 14 && (month <= 12 || leap) && (month != 6 || !leap);
      const std::int32_t want = in_year ? test::month_length(month, shape.kind) : 0;
      day_number unused = -1;
      const hebrew_date_check past = day_number_from_hebrew_date(h.year, month, want + 1, unused);
      const hebrew_date_check want_past =
          in_year ? hebrew_date_check::day_not_in_month : hebrew_date_check::month_not_in_year;
      if (hebrew_month_length(h.year, month) != want || past != want_past || unused != -1) {
        failures.add([&] {
          return ::testing::Message()
                 << "year " << h.year << " month " << +month << ": "
                 << hebrew_month_length(h.year, month) << " days, want " << want;
        });
      }
    }
  }
  EXPECT_EQ(failures.count(), 0);
}

}  // namespace
}  // namespace qorvelin
