#pragma once
// The fixed Hebrew calendar: day numbers to Hebrew dates.
//
// A `day_number` counts days from 1 Tishri of year 1, a Monday, which is
// day 1. The host's day count (days since 1 January 1960) plus 2088938 is a
// day number. The engine is four layers, each a set of pure constexpr
// functions that fill a record the caller owns and return it:
//
//   calendar/molad.hpp         molad_of_month, new_year_weekday, weekday_distance:
//                              mean new moons modulo one week and the four
//                              postponement rules for 1 Tishri
//   calendar/year_shape.hpp    year_shape_of: length, new-year weekday, kind
//   calendar/month_starts.hpp  where each month begins, by year length
//   this header                hebrew_date_from_day_of_year,
//                              hebrew_date_from_day_number, and the way back:
//                              day_number_from_hebrew_date, hebrew_month_length
//                              for the years first_hebrew_year..last_hebrew_year
//
// A year Y sits at cycle (Y - 1) / 19, position (Y - 1) % 19 of the 19-year
// cycle; positions 2, 5, 7, 10, 13, 16 and 18 are leap years of 13 months.
//
//   hebrew_date h{};
//   hebrew_date_from_day_number(2112207, h);   // {7, 1, 1, 5784}: Saturday 1 Tishri 5784
//   hebrew_date_from_day_number(2088938, h);   // {6, 1, 4, 5720}: 1 January 1960, 1 Tevet
//   hebrew_date_from_day_of_year(355, 5782, h);  // {6, 29, 12, 5783}: the last day of the
//                                                // 355-day year 5783, Friday 29 Elul
//   day_number d{};
//   day_number_from_hebrew_date(5784, 1, 1, d);  // hebrew_date_check::ok, d = 2112207
//   day_number_from_hebrew_date(5784, 6, 1, d);  // month_not_in_year: 5784 has Adar I and II
//
// Month codes: 1 Tishri, 2 Heshvan, 3 Kislev, 4 Tevet, 5 Shevat, 6 Adar (common
// years), 13 Adar I and 14 Adar II (leap years), 7 Nisan, 8 Iyar, 9 Sivan,
// 10 Tammuz, 11 Av, 12 Elul. Months alternate 30 and 29 days from Tishri,
// except that Heshvan has 30 in a complete year, Kislev 29 in a deficient one,
// and a leap year inserts Adar I of 30 days before Adar II of 29.
//
// Weekdays are 1 = Sunday .. 7 = Saturday throughout.
#include <cstdint>
#include <limits>

#include "calendar/calendar_types.hpp"
#include "calendar/molad.hpp"
#include "calendar/month_starts.hpp"
#include "calendar/variant.hpp"
#include "calendar/year_shape.hpp"

namespace qorvelin {
inline namespace QORVELIN_VARIANT {

// One 19-year cycle in days (6939 d 16 h 595 p), and the 5 h 204 p of the
// epoch molad as a fraction of a day: the two steps that find a day's cycle
// and the day of that cycle's first molad.
inline constexpr double cycle_days = 6939.68962191358;
inline constexpr double epoch_fraction = 0.2162037037;

namespace detail {

// Month and day of the zero-based day `day_index` of a year of the given kind
// and length class, without walking the months. In a regular year (Heshvan
// 29, Kislev 30) the months alternate 30 and 29 days, so with x = 2 t, day t
// is in month i = x / 59, on day (x % 59) / 2 + 1. A deficient year reaches
// Tevet a day early, so x gains 2 from t = 88 on; a complete year reaches
// Kislev a day late, so x loses 1 at Heshvan 30 (t = 59) and 2 from t = 60 on,
// which puts Heshvan 30 at x = 117, day 30 of month 1. A leap year starts the
// alternation again with Adar I (30 days), and x loses 1 from there on.
//   regular common year, t = 58: x = 116 = 1 * 59 + 57, so Heshvan (i = 1), day 29
//   complete common year, t = 59: x = 117 = 1 * 59 + 58, so Heshvan, day 30
constexpr void place_in_month(std::int32_t day_index /* [0, length - 1] */, std::int32_t kind,
                              bool leap, hebrew_date& out) {
  const auto t = static_cast<std::uint32_t>(day_index);
  const auto step = static_cast<std::uint32_t>(1 - kind);      // 1, 0 or -1 (mod 2^32)
  const std::uint32_t first_step = kind == 0 ? 88 : 59;        // either, when regular
  const std::uint32_t second_step = first_step + (kind == 2);  // 88 or 60
  const std::uint32_t adar_1 = leap ? 147 + static_cast<std::uint32_t>(kind) : 1024;
  const std::uint32_t second_run = t >= adar_1;
  const std::uint32_t x =
      2 * t + step * ((t >= first_step) + (t >= second_step)) - second_run;  // [0, 766]
  const std::uint32_t month_index = x / 59;                                  // [0, 12]
  out.day = static_cast<std::uint8_t>((x - 59 * month_index) / 2 + 1);
  // Leap years: index 5 is Adar I (13), 6 Adar II (14), 7 Nisan (7) and on.
  const std::uint32_t leap_code = month_index <= 6 ? month_index + 8 : month_index;
  out.month = static_cast<std::uint8_t>(second_run ? leap_code : month_index + 1);
}

}  // namespace detail

// Date of day `day_of_year` (1 = 1 Tishri, up to the year's length) of the
// year with index `year_index` (the year number minus 1, >= 0).
//   hebrew_date_from_day_of_year(1, 5783, h)    -> {7, 1, 1, 5784}
//   hebrew_date_from_day_of_year(148, 5783, h)  -> {7, 1, 13, 5784}, Adar I
constexpr hebrew_date& hebrew_date_from_day_of_year(std::int32_t day_of_year,
                                                    std::int32_t year_index, hebrew_date& out) {
  year_shape shape{};
  year_shape_of(year_index / 19, static_cast<std::uint8_t>(year_index % 19), shape);
  const std::int32_t weekday = (shape.new_year_weekday + day_of_year - 1) % 7;
  out.weekday = static_cast<std::uint8_t>(weekday == 0 ? 7 : weekday);
  detail::place_in_month(day_of_year - 1, shape.kind, shape.length > 380, out);
  out.year = static_cast<std::int32_t>(static_cast<std::uint32_t>(year_index) + 1u);
  return out;
}

namespace detail {

// Weekday number (1..7) of day `day` from the origin, [383, 7323]; x % 7 is
// x - 7 * (x * 9363 >> 16) for every x below 13107.
constexpr std::uint32_t weekday_of(const cycle_base& base, std::int32_t day) {
  const auto x = static_cast<std::uint32_t>(base.weekday + day);  // [383, 7329]
  return x - 7 * ((x * 9363) >> 16) + 1;
}

// Date of day number `d` in the cycle `cycle` whose first molad falls on day
// number molad_day + 1 with `base`. The year is the one whose molad day is
// the last at or before `d`, or the year before it when postponement has
// moved that year's 1 Tishri past `d`; no year is walked.
constexpr hebrew_date& date_in_cycle(day_number d, std::int32_t cycle, std::int32_t molad_day,
                                     const cycle_base& base, hebrew_date& out) {
  // `d` counted from the origin of the cycle's new-year table.
  const std::int32_t day = d - molad_day - 1 + origin_days;  // [383, 7323]
  std::int32_t entry = last_molad_entry_by(base, day);       // [0, 19]
  std::int32_t first = new_year_day(base, entry);
  std::int32_t next = new_year_day(base, entry + 1);
  if (day < first) [[unlikely]] {  // postponed past `day`: the day belongs to the year before
    next = first;
    --entry;
    first = new_year_day(base, entry);
  }
  const bool leap = ((cycle_common_mask >> entry) & 1u) == 0;
  out.weekday = static_cast<std::uint8_t>(weekday_of(base, day));
  place_in_month(day - first, next - first - (leap ? 383 : 353), leap, out);
  out.year = 19 * cycle + entry;
  return out;
}

}  // namespace detail

// Date of day number `d` (>= 1).
//
// The cycle comes from one division by cycle_days, the day of the cycle's
// first Tishri molad from one multiplication, both in double precision, and
// those two results decide the date. The same two numbers follow from exact
// integer arithmetic on the mean month, floor(25920 d / 179876755) and the
// molad's day, which the processor reaches long before the floating-point
// results; so the date is worked out from the integer values first and worked
// out again only should the double-precision values differ. They never do for
// a day number: the molad is always at least 1/25920 day from a day's start
// against a rounding below 1e-6 day, and the tests check the cycle at every
// cycle's first day.
//   hebrew_date_from_day_number(2109667, h)  -> {1, 29, 12, 5776}: the cycle's
//       first new year, 5777, is postponed from its Saturday molad to Monday
//   hebrew_date_from_day_number(8678273, h)  -> {3, 29, 1, 23761}
constexpr hebrew_date& hebrew_date_from_day_number(day_number d, hebrew_date& out) {
  const auto cycle = static_cast<std::int32_t>(static_cast<double>(d) / cycle_days);  // [0, 309452]
  const auto molad_day =
      static_cast<std::int32_t>(static_cast<double>(cycle) * cycle_days + epoch_fraction);

  const auto exact_cycle = static_cast<std::int32_t>(static_cast<std::uint64_t>(d) * parts_per_day /
                                                     detail::cycle_parts);
  const std::uint64_t exact_parts = detail::first_molad_parts(exact_cycle);
  const auto exact_molad_day = static_cast<std::int32_t>(exact_parts / parts_per_day);
  detail::date_in_cycle(d, exact_cycle, exact_molad_day, detail::cycle_base_from_parts(exact_parts),
                        out);
  if (exact_cycle != cycle || exact_molad_day != molad_day) [[unlikely]] {
    detail::date_in_cycle(d, cycle, molad_day, detail::cycle_base_of(cycle), out);
  }
  return out;
}

// The way back: a date of the calendar to its day number.

// The years whose every day is a day number.
inline constexpr std::int32_t first_hebrew_year = 1;
inline constexpr std::int32_t last_hebrew_year = 5879541;
static_assert(detail::new_year_day_number(last_hebrew_year) - 1 <=
                  std::numeric_limits<day_number>::max() &&
              detail::new_year_day_number(last_hebrew_year + 1) - 1 >
                  std::numeric_limits<day_number>::max());

// Why a year, month and day name no day.
enum class hebrew_date_check : std::uint8_t {
  ok,
  year_out_of_range,  // before first_hebrew_year or after last_hebrew_year
  month_not_in_year,  // a code outside 1..14, 13 or 14 in a 12-month year, 6 in a 13-month year
  day_not_in_month,   // below 1 or past the month's last day (Heshvan and Kislev: by year)
};

namespace detail {
// First day and month table of the year with index `year_index`, within the
// years above.
struct year_bounds {
  day_number first;
  bool leap;
  const month_starts* months;
};
constexpr year_bounds year_bounds_of(std::int32_t year_index) {
  const std::int64_t first = new_year_day_number(year_index);
  const auto length = static_cast<std::int32_t>(new_year_day_number(year_index + 1) - first);
  return year_bounds{static_cast<day_number>(first), length > 380,
                     &month_starts_for_length(length)};
}
constexpr bool in_year_range(std::int32_t year) {
  return year >= first_hebrew_year && year <= last_hebrew_year;
}
}  // namespace detail

// Days in the month with code `month` (1..14) of `year`; 0 when the year has
// no such month or lies outside first_hebrew_year..last_hebrew_year.
//   hebrew_month_length(5785, 2) == 30   Heshvan of a complete year
//   hebrew_month_length(5784, 3) == 29   Kislev of a deficient year
//   hebrew_month_length(5784, 6) == 0    5784 has Adar I and Adar II
constexpr std::int32_t hebrew_month_length(std::int32_t year, std::int32_t month) {
  if (!detail::in_year_range(year)) return 0;
  const detail::year_bounds bounds = detail::year_bounds_of(year - 1);
  const std::int32_t position = detail::month_position(bounds.leap, month);
  if (position < 0) return 0;
  const auto at = static_cast<std::size_t>(position);
  return bounds.months->start[at + 1] - bounds.months->start[at];
}

// Day number of day `day` of the month with code `month` of `year`. Writes
// `out` only when the answer is ok.
//   day_number_from_hebrew_date(5784, 1, 1, d)    -> ok, d = 2112207
//   day_number_from_hebrew_date(5784, 13, 1, d)   -> ok, d = 2112354 (Adar I)
//   day_number_from_hebrew_date(5783, 13, 1, d)   -> month_not_in_year
//   day_number_from_hebrew_date(5784, 3, 30, d)   -> day_not_in_month
constexpr hebrew_date_check day_number_from_hebrew_date(std::int32_t year, std::int32_t month,
                                                        std::int32_t day, day_number& out) {
  if (!detail::in_year_range(year)) return hebrew_date_check::year_out_of_range;
  const detail::year_bounds bounds = detail::year_bounds_of(year - 1);
  const std::int32_t position = detail::month_position(bounds.leap, month);
  if (position < 0) return hebrew_date_check::month_not_in_year;
  const auto at = static_cast<std::size_t>(position);
  const std::int32_t start = bounds.months->start[at];
  if (day < 1 || day > bounds.months->start[at + 1] - start) {
    return hebrew_date_check::day_not_in_month;
  }
  out = bounds.first + start + day - 1;
  return hebrew_date_check::ok;
}

}  // namespace QORVELIN_VARIANT
}  // namespace qorvelin
