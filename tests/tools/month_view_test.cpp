// The month view as a function: what is asked for, read once, and the
// blocks drawn from it. The views themselves, byte for byte, are
// hebdate_test.py's; here what the program cannot be made to show: a today
// anywhere, and the model's slots.
#include "tools/showing/month_view.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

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

// A text that names no month or year is refused as such (a usage error);
// one that names a month none of whose days the format shows, as outside.
TEST(month_view, refusals_say_why) {
  struct row {
    input_kind kind;
    bool year;
    const char* text;
    month_refusal why;
  };
  for (const row& r : {row{input_kind::dates, false, "2026-13", month_refusal::not_a_month},
                       row{input_kind::dates, false, "13 2026", month_refusal::not_a_month},
                       row{input_kind::dates, false, "Dez 2026", month_refusal::not_a_month},
                       row{input_kind::dates, false, "2026-03-01", month_refusal::not_a_month},
                       row{input_kind::dates, true, "26", month_refusal::not_a_month},
                       row{input_kind::dates, true, "x", month_refusal::not_a_month},
                       row{input_kind::hebrew_dates, false, "5785-13", month_refusal::not_a_month},
                       row{input_kind::hebrew_dates, false, "15 5784", month_refusal::not_a_month},
                       row{input_kind::dates, false, "1581-12", month_refusal::outside},
                       row{input_kind::dates, false, "70000-01", month_refusal::outside},
                       row{input_kind::dates, true, "70000", month_refusal::outside},
                       row{input_kind::dates, true, "1500", month_refusal::outside},
                       row{input_kind::hebrew_dates, true, "9999999", month_refusal::outside},
                       row{input_kind::hebrew_dates, true, "30000", month_refusal::outside}}) {
    month_request request;
    std::string problem;
    EXPECT_FALSE(read_month_request(view(r.kind, false, r.year, r.text), 0, request, problem))
        << r.text;
    EXPECT_EQ(request.refusal, r.why) << r.text << ": " << problem;
    EXPECT_TRUE(request.months.empty()) << r.text;
  }
  month_request request;
  std::string problem;
  ASSERT_TRUE(
      read_month_request(view(input_kind::dates, false, false, "2026-12"), 0, request, problem));
  EXPECT_EQ(request.refusal, month_refusal::none);
}

// cal(1)'s month and year, as two words, name the month the YYYY-MM form does.
TEST(month_view, month_and_year_as_cal_takes_them) {
  const auto months_of = [](input_kind kind, bool three, const std::string& text) {
    month_request request;
    std::string problem;
    EXPECT_TRUE(read_month_request(view(kind, three, false, text), 0, request, problem))
        << text << ": " << problem;
    std::vector<std::pair<host_day, host_day>> spans;
    for (const day_span& m : request.months) spans.emplace_back(m.first, m.last);
    return spans;
  };
  for (const bool three : {false, true}) {
    const auto december = months_of(input_kind::dates, three, "2026-12");
    for (const char* text : {"12 2026", "Dec 2026", "december 2026", "DECEMBER 2026"}) {
      EXPECT_EQ(months_of(input_kind::dates, three, text), december) << text;
    }
    EXPECT_EQ(months_of(input_kind::dates, three, "1 2027"),
              months_of(input_kind::dates, three, "2027-01"));
    const auto nisan = months_of(input_kind::hebrew_dates, three, "5785-07");
    EXPECT_EQ(months_of(input_kind::hebrew_dates, three, "7 5785"), nisan);
    EXPECT_EQ(months_of(input_kind::hebrew_dates, three, "Nisan 5785"), nisan);
  }
}

// A Gregorian year that no Gregorian input is likely to mean gets the hint a
// date in it gets; with --hebrew, or of five digits, none.
TEST(month_view, a_year_that_looks_hebrew_has_a_hint) {
  for (const auto& [kind, text, hint] : {std::tuple{input_kind::dates, "5787", true},
                                         {input_kind::dates, "4001", true},
                                         {input_kind::dates, "4000", false},
                                         {input_kind::dates, "2027", false},
                                         {input_kind::dates, "10000", false},
                                         {input_kind::hebrew_dates, "5787", false}}) {
    month_request request;
    std::string problem;
    ASSERT_TRUE(read_month_request(view(kind, false, true, text), 0, request, problem)) << problem;
    EXPECT_EQ(request.hint,
              hint ? "\"" + std::string(text) + "\" looks like a Hebrew year; use --hebrew" : "")
        << text;
  }
}

// Months a row: as many 56-column blocks and 2-column gaps as the width
// holds, at least one and without -c at most three; -c's count as given; never
// more than there are.
TEST(month_view, months_a_row_fit_the_width) {
  struct row {
    std::size_t width;
    std::int32_t columns;
    std::size_t months, across;
  };
  for (const row& r : {row{80, columns_up_to_three, 3, 1}, row{0, columns_up_to_three, 3, 1},
                       row{55, columns_up_to_three, 12, 1}, row{113, columns_up_to_three, 12, 1},
                       row{114, columns_up_to_three, 12, 2}, row{171, columns_up_to_three, 12, 2},
                       row{172, columns_up_to_three, 12, 3}, row{1000, columns_up_to_three, 12, 3},
                       row{1000, columns_as_fit, 12, 12}, row{230, columns_as_fit, 12, 4},
                       row{229, columns_as_fit, 12, 3}, row{1000, columns_as_fit, 3, 3},
                       row{80, columns_as_fit, 3, 1}, row{80, 2, 3, 2}, row{80, 4, 12, 4},
                       row{1000, 1, 12, 1}, row{80, 5, 3, 3}, row{80, columns_up_to_three, 1, 1}}) {
    month_control control;
    control.width = r.width;
    control.columns = r.columns;
    EXPECT_EQ(months_a_row(control, r.months), r.across)
        << r.width << " " << r.columns << " " << r.months;
  }
}

}  // namespace
}  // namespace qorvelin::tools
