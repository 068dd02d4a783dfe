// The month view as a function: what is asked for, read once, and the
// blocks drawn from it. The views themselves, byte for byte, are
// hebdate_test.py's; here what the program cannot be made to show: a today
// anywhere, and the model's slots.
#include "tools/showing/month_view.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tools/reading/date_reading.hpp"

namespace qorvelin::tools {
namespace {

options view(input_kind kind, bool three, bool year, std::string month = "") {
  options o;
  o.kind = kind;
  o.month_view = true;
  o.three_months = three;
  o.year_view = year;
  o.month = std::move(month);
  return o;
}

// A today the format does not show, however far, is refused before any of
// its months is looked for: the calendar is never handed such a day (with
// _GLIBCXX_ASSERTIONS an access past its tables would stop the test).
TEST(month_view, today_outside_the_format_is_refused_first) {
  for (const host_day today : {last_shown_host_day + 1, last_shown_host_day + 23'000'000,
                               first_shown_host_day - 1, first_shown_host_day - 5'000'000}) {
    for (const input_kind kind : {input_kind::dates, input_kind::hebrew_dates}) {
      for (const auto& [three, year] : {std::pair{false, false}, {true, false}, {false, true}}) {
        for (const std::string& month : {std::string(), std::string("today")}) {
          month_request request;
          std::string problem;
          EXPECT_FALSE(read_month_request(view(kind, three, year, month), today, request, problem))
              << today;
          EXPECT_EQ(problem, "\"" + (month.empty() ? std::string("today") : month) +
                                 "\": " + outside_range_text());
          EXPECT_TRUE(request.months.empty());
        }
      }
    }
  }
}

// The first day the format shows begins a month and a year: inside, with
// nothing left out.
TEST(month_view, first_shown_day_at_a_month_edge_is_inside) {
  for (const options& o : {view(input_kind::dates, false, false, "1582-01"),
                           view(input_kind::dates, true, false, "1582-02"),
                           view(input_kind::dates, false, true, "1582")}) {
    month_request request;
    std::string problem;
    ASSERT_TRUE(read_month_request(o, 0, request, problem)) << problem;
    EXPECT_TRUE(request.left_out.empty()) << o.month;
    EXPECT_EQ(request.months.front().first, first_shown_host_day) << o.month;
  }
  month_request request;
  std::string problem;
  ASSERT_TRUE(
      read_month_request(view(input_kind::dates, true, false, "1582-01"), 0, request, problem));
  EXPECT_EQ(request.left_out.size(), 1U);
}

// Each shown day in the slot of its weekday's column, the days one after
// another, and nothing else in a slot.
TEST(month_view, model_slots_follow_the_weeks) {
  for (const bool monday : {false, true}) {
    // 1 to 31 March 2027 (a Monday first), 1 to 3 January 1582 (a Friday).
    for (const day_span span :
         {day_span{24531, 24561}, day_span{first_shown_host_day, first_shown_host_day + 2}}) {
      const month_model month = model_of_month(span, monday);
      host_day next = span.first;
      for (std::size_t i = 0; i < month_slots; ++i) {
        const day_slot& slot = month.slots[i];
        if (!slot.shown) continue;
        EXPECT_EQ(slot.day, next++);
        // 1960-01-01, host day 0, was a Friday.
        const auto weekday = static_cast<std::size_t>(((slot.day % 7) + 7 + 5) % 7);  // Sunday 0
        EXPECT_EQ(i % days_a_week, (weekday + days_a_week - (monday ? 1 : 0)) % days_a_week);
        EXPECT_EQ(slot.hebrew.weekday, weekday + 1);
      }
      EXPECT_EQ(next, span.last + 1);
    }
  }
}

}  // namespace
}  // namespace qorvelin::tools
