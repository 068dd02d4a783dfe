// Compile-time use of the calendar engine, built as the module builds it:
// no exceptions, no RTTI. Nothing here runs; the file compiles or fails.
#include "calendar/reference.hpp"

namespace qorvelin {
namespace {

constexpr hebrew_date date_of(day_number d) {
  hebrew_date h{};
  return hebrew_date_from_day_number(d, h);
}
// Cycles and positions count from 0: year 5784 gives 5783 / 19 = 304 and 5783 % 19 = 7.
constexpr year_shape shape_of(std::int32_t year) {
  year_shape s{};
  return year_shape_of((year - 1) / 19, static_cast<std::uint8_t>((year - 1) % 19), s);
}
constexpr molad_time molad_of(std::int32_t cycle, std::uint8_t position) {
  molad_time m{};
  return molad_of_month(cycle, position, 0, m);
}

static_assert(date_of(1).weekday == 2 && date_of(1).year == 1);
static_assert(date_of(2112207).weekday == 7 && date_of(2112207).day == 1 &&
              date_of(2112207).month == 1 && date_of(2112207).year == 5784);
// 5785 starts on 2112207 + 383 = 2112590, and its day 60 is 30 Heshvan, which only a complete year
// has.
static_assert(date_of(2112649).day == 30 && date_of(2112649).month == 2);
static_assert(date_of(8678273).year == 23761 && date_of(8678273).day == 29);
static_assert(shape_of(5784).length == 383 && shape_of(5784).new_year_weekday == 7);
static_assert(molad_of(304, 7).weekday == 6 && molad_of(304, 7).hours == 11 &&
              molad_of(304, 7).parts == 882);
// Year 5766 follows a leap year and its molad, Monday 16 h 876 p, is past 15 h 589 p, so the new
// year moves to Tuesday.
static_assert(new_year_weekday(molad_of(303, 8), 8) == 3);

// Folds every refusal into -1, so one comparison can test either outcome.
constexpr day_number day_of(std::int32_t year, std::int32_t month, std::int32_t day) {
  day_number d = 0;
  return day_number_from_hebrew_date(year, month, day, d) == hebrew_date_check::ok ? d : -1;
}
static_assert(day_of(5784, 1, 1) == 2112207 && day_of(5785, 2, 30) == 2112649);
// 5784 has 383 days, so its Kislev ends at 29; 5783 is a common year without month 14.
static_assert(day_of(5784, 3, 30) == -1 && day_of(5783, 14, 1) == -1);
static_assert(hebrew_month_length(5784, 13) == 30 && hebrew_month_length(5783, 13) == 0);

}  // namespace
}  // namespace qorvelin
