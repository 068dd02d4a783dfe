#pragma once
// The fixed Hebrew calendar: day numbers to Hebrew dates and back.
//
// A `day_number` counts days from 1 Tishri of year 1, a Monday, which is
// day 1. The host's day count (days since 1 January 1960) plus 2088938 is a
// day number.
//
//   hebrew_date h{};
//   hebrew_date_from_day_number(2112207, h);     // {7, 1, 1, 0, 5784}: Saturday 1 Tishri 5784
//   hebrew_date_from_day_number(2088938, h);     // {6, 1, 4, 0, 5720}: 1 January 1960, 1 Tevet
//   hebrew_date_from_day_of_year(355, 5782, h);  // {6, 29, 12, 0, 5783}: year index 5782 is
//                                                // the year 5783; its last day, Friday 29 Elul
//   day_number d{};
//   day_number_from_hebrew_date(5784, 1, 1, d);  // hebrew_date_check::ok, d = 2112207
//   day_number_from_hebrew_date(5784, 6, 1, d);  // month_not_in_year: 5784 has Adar I and II
//
// Words, each with one meaning throughout the engine:
//   year number    the year as written, 1 and up; `year_index` is the year
//                  number minus 1.
//   cycle position the year index modulo 19, its place in the 19-year cycle;
//                  positions 2, 5, 7, 10, 13, 16 and 18 are leap years of 13
//                  months. (`cycle` is the year index divided by 19.)
//   month position a month's place in its year, 0 for Tishri up to 11 or 12
//                  for Elul, by which the month tables are read; the month
//                  code below names the month whatever its place.
//   molad          the mean new moon of a month: a count of mean months of
//                  29 d 12 h 793 p (parts: 1080 to the hour) from the molad
//                  of Tishri of year 1, Monday 5 h 204 p.
//   late molad     a year's Tishri molad taken six hours late, so that one at
//                  or after noon falls on the next day; kept as a week counted
//                  from day number 0 and a place in that week, parts from its
//                  Sunday's start. `scaled` is that place as a 64-bit binary
//                  fraction of the week, and the week fraction its top 31 bits.
//   leap phase     (`phase`) (235 year_index + 1) mod 19, the remainder of
//                  the mean-month count at the year's Tishri molad: 12 and up
//                  is a 13-month year, below 7 follows one. It is not the
//                  cycle position: each year's phase is 7 more, modulo 19.
//   leap pattern   of a year and the next: which of them have 13 months and
//                  whether the year before had; four occur.
//   new-year offset the days from the Sunday of the late molad's week to
//                  1 Tishri: 1, 2, 4 or 6, set by the postponement rules.
//   kind           the year type: 0 deficient (353 or 383 days, Kislev has
//                  29), 1 regular (354 or 384), 2 complete (355 or 385,
//                  Heshvan has 30). With 12 or 13 months it picks one of six
//                  month tables (calendar/month_starts.hpp).
//   year case      a new-year offset with a length, as a late molad's place
//                  in the week gives them in a leap pattern; a case code packs
//                  the case's month table and offset into one number
//                  (calendar/year_cases.hpp).
//   year shape     a new-year offset with a month table, so a new-year
//                  weekday with a length: fourteen occur, and each year case
//                  is one of them (calendar/month_rows.hpp). The reference
//                  API's `year_shape` record gives one as length, weekday and
//                  kind.
//   week slice     a sixteenth of the week, by the top four bits of a scaled
//                  place; each holds at most one point of its leap pattern.
//   cycle bucket   a sixty-fourth of a 19-year cycle, counted in parts from
//                  the start of day number 0, by the top six bits of a day's
//                  place in its cycle; its entry names the estimate of each
//                  day whose first part lies in it (calendar/cycle_buckets.hpp).
//   estimate       the year index a day's cycle bucket names: the day's own
//                  year or the next, whose 1 Tishri is then at most
//                  `estimate_lead_days` (107) days after the day.
//   since          a day's count from the Sunday of the estimated year's
//                  new-year week, plus a lead (`row_lead`) that keeps the
//                  last months of the year before at or above 0.
//   day row        sixteen consecutive counts of one year shape, from a
//                  multiple of 16: at most one month starts in it, so the
//                  row gives the month and day of each of its counts with
//                  one comparison. Where a shape's rows begin in the table
//                  also gives its new-year offset.
//
// Month codes: 1 Tishri, 2 Heshvan, 3 Kislev, 4 Tevet, 5 Shevat, 6 Adar (common
// years), 13 Adar I and 14 Adar II (leap years), 7 Nisan, 8 Iyar, 9 Sivan,
// 10 Tammuz, 11 Av, 12 Elul. Months alternate 30 and 29 days from Tishri,
// except that Heshvan has 30 in a complete year, Kislev 29 in a deficient one,
// and a leap year inserts Adar I of 30 days before Adar II of 29.
// Weekdays are 1 = Sunday .. 7 = Saturday throughout.
//
// The layers, each a set of pure constexpr functions that fill a record the
// caller owns and return it:
//   calendar/molad.hpp         late molads, the postponement thresholds
//   calendar/year_cases.hpp    the cases of year, by week slices
//   calendar/month_starts.hpp  where each month begins, by month table
//   calendar/cycle_buckets.hpp a day's cycle, and its estimate by buckets
//   calendar/month_rows.hpp    the year shapes, and their days by rows of 16
//   this header                hebrew_date_from_day_of_year,
//                              hebrew_date_from_day_number, and the way back:
//                              day_number_from_hebrew_date, hebrew_month_length
//   calendar/reference.hpp     molad times, new-year weekdays and year shapes,
//                              for the tests and the tools
//
// How a day number becomes a date, by integer arithmetic and without a table
// by year or by day:
//  1. One product of the day number gives its 19-year cycle (the high half)
//     and its place in the cycle (the low half, a binary fraction). The
//     place's cycle bucket names the estimate, the day's year or the next,
//     in one 64-bit entry with the estimate's leap pattern and its late
//     molad from the cycle's start (calendar/cycle_buckets.hpp).
//  2. The late molad's week and its scaled place are the cycle's, from one
//     more product of the cycle, plus the entry's: the year's month count
//     and the molad in parts are never computed.
//  3. The postponement rules are three thresholds on that place, set by the
//     year's leap phase; with the next year's, six points split the week into
//     the seven cases of year the leap pattern allows. The week slice the
//     place falls in, with at most one point, gives the case's year shape by
//     one lookup and one test, as where the shape's day rows begin
//     (calendar/month_rows.hpp).
//  4. The day's count from the Sunday of that year's new-year week picks a
//     day row of the shape, which gives the month and the day with one
//     comparison: one address, a few loads, one test.
//  5. A day before the estimated year's 1 Tishri (about one in nine) is in
//     that row too, in the year before's Sivan, Tammuz, Av or Elul, which
//     are the same in every year, so no second year is computed; the count
//     of the shape's 1 Tishri, which comes with its rows, says which year.
//     The weekday comes from the count too.
// The way back (and hebrew_date_from_day_of_year) uses the same molads and
// cases with the month tables of calendar/month_starts.hpp. The tables the
// conversions read are derived at compile time from the calendar's
// constants and checked against the plain rules.
//
// Each step waits for the one before, and in a format call the text waits
// for the date, so the steps on that chain are kept short; each clever form
// names its plain one and the benchmark row that keeps it.
#include <cstdint>
#include <limits>

#include "calendar/calendar_types.hpp"
#include "calendar/cycle_buckets.hpp"
#include "calendar/molad.hpp"
#include "calendar/month_rows.hpp"
#include "calendar/month_starts.hpp"
#include "calendar/year_cases.hpp"

namespace qorvelin {

// The reference steps that find a day's 19-year cycle and the day of that
// cycle's first Tishri molad in double precision: the cycle in days
// (6939 d 16 h 595 p) and the 5 h 204 p of the epoch molad as a fraction of a
// day. The conversion below uses exact integer arithmetic on the mean month
// instead; the exhaustive tests show that both find the same cycle and day.
inline constexpr double cycle_days = 6939.68962191358;
inline constexpr double epoch_fraction = 0.2162037037;

namespace detail {

// Day and month of the zero-based day `day_in_year` of a year with the month
// starts `months`, in the plain form: hebrew_date_from_day_number no longer
// comes this way, and nothing on a measured path does.
constexpr void place_in_month(std::int32_t day_in_year /* [0, length - 1] */,
                              const month_starts& months, hebrew_date& out) {
  const std::int32_t position = month_position_of_day(months, day_in_year);  // [0, 12]
  out.day = static_cast<std::uint8_t>(day_in_year - month_start(months, position) + 1);
  out.month = months.code[static_cast<std::size_t>(position) + 1];
}

}  // namespace detail

// Date of day `day_of_year` (1 = 1 Tishri, up to the year's length) of the
// year with index `year_index` (the year number minus 1, >= 0).
//   hebrew_date_from_day_of_year(1, 5783, h)    -> {7, 1, 1, 0, 5784}
//   hebrew_date_from_day_of_year(148, 5783, h)  -> {7, 1, 13, 0, 5784}, Adar I
constexpr hebrew_date& hebrew_date_from_day_of_year(std::int32_t day_of_year,
                                                    std::int32_t year_index, hebrew_date& out) {
  const detail::year_span year = detail::year_span_of(year_index);
  out.weekday = static_cast<std::uint8_t>((year.first + day_of_year - 1) % 7 + 1);
  detail::place_in_month(day_of_year - 1, *year.months, out);
  out.reserved = 0;
  out.year = year_index + 1;
  return out;
}

// Date of day number `d` (>= 1).
//
// The year is the estimate's, or the one before when the estimate's new year
// is still to come; both come from the estimate's Tishri molad alone: its
// week and its case give the day's row, and a day of the year before lies in
// that year's last four months, which the rows hold too.
//   hebrew_date_from_day_number(2109667, h)  -> {1, 29, 12, 0, 5776}: 5777 begins
//       on Monday, two days after its Saturday molad
//   hebrew_date_from_day_number(8678273, h)  -> {3, 29, 1, 0, 23761}
// Inlined into every caller, as before this form grew: gcc 12 keeps a
// function of this size out of line where it has two callers, and the call
// and its spills then lie on the chain.
//   plain: constexpr without the attribute   (calendar_bench: hebrew_date_from_day_number_chained)
[[gnu::always_inline]] constexpr hebrew_date& hebrew_date_from_day_number(day_number d,
                                                                          hebrew_date& out) {
  const detail::day_in_cycle at = detail::cycle_of_day(d);
  const detail::cycle_bucket bucket =
      detail::cycle_bucket_entries[at.in_cycle >> detail::cycle_bucket_shift];
  const detail::late_week molad = detail::late_week_of_cycle(at.cycle, bucket);
  const std::uint64_t since = std::uint64_t{static_cast<std::uint32_t>(d)} + detail::row_lead -
                              7 * molad.weeks;  // [0, 510]
  const std::uint64_t first_row = detail::first_row_of_slice(
      detail::slices_of_bucket(bucket), molad.scaled >> detail::week_slice_shift,
      detail::week_fraction(molad.scaled));
  // The estimate, or the year before while the estimate's 1 Tishri is to come.
  const std::uint32_t year_before = since < detail::new_year_count_of_row(first_row) ? 1 : 0;
  const std::uint32_t year = detail::kept_apart(
      static_cast<std::uint32_t>(19 * at.cycle + detail::bucket_estimate(bucket)) + 1 -
      year_before);
  const detail::month_and_day found = detail::month_and_day_of_row(
      detail::rows_of_count(since), first_row, static_cast<std::uint32_t>(since));
  // What the reads give, said to gcc, so that the bytes need no extension.
  //   plain: without   (calendar_bench: hebrew_date_from_day_number_chained)
  if (found.day - 1 > 29 || found.month - 1 > 13) __builtin_unreachable();
  out.weekday = static_cast<std::uint8_t>(detail::weekday_of_count(since));
  out.day = static_cast<std::uint8_t>(found.day);
  out.month = static_cast<std::uint8_t>(found.month);
  out.reserved = 0;
  out.year = static_cast<std::int32_t>(year);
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

// The month with code `month` of `year`: its first day and length, or why
// there is none.
struct month_of_year {
  hebrew_date_check check;  // ok, year_out_of_range or month_not_in_year
  std::int64_t first;       // day number of its first day
  std::int32_t length;      // 29 or 30
};
constexpr month_of_year find_month(std::int32_t year, std::int32_t month) {
  if (year < first_hebrew_year || year > last_hebrew_year) {
    return {hebrew_date_check::year_out_of_range, 0, 0};
  }
  const year_span span = year_span_of(year - 1);
  const std::int32_t position = month_position(is_leap_length(span.length), month);
  if (position < 0) return {hebrew_date_check::month_not_in_year, 0, 0};
  const month_starts& months = *span.months;
  return {hebrew_date_check::ok, span.first + month_start(months, position),
          month_start(months, position + 1) - month_start(months, position)};
}

}  // namespace detail

// Days in the month with code `month` (1..14) of `year`; 0 when the year has
// no such month or lies outside first_hebrew_year..last_hebrew_year.
//   hebrew_month_length(5785, 2) == 30   Heshvan of a complete year
//   hebrew_month_length(5784, 3) == 29   Kislev of a deficient year
//   hebrew_month_length(5784, 6) == 0    5784 has Adar I and Adar II
constexpr std::int32_t hebrew_month_length(std::int32_t year, std::int32_t month) {
  return detail::find_month(year, month).length;
}

// Day number of day `day` of the month with code `month` of `year`. Writes
// `out` only when the answer is ok.
//   day_number_from_hebrew_date(5784, 1, 1, d)    -> ok, d = 2112207
//   day_number_from_hebrew_date(5784, 13, 1, d)   -> ok, d = 2112354 (Adar I)
//   day_number_from_hebrew_date(5783, 13, 1, d)   -> month_not_in_year
//   day_number_from_hebrew_date(5784, 3, 30, d)   -> day_not_in_month
// Inlined into every caller, as the conversion the other way is: where that
// one grows, gcc 12 stops inlining this one in a unit that has both, and the
// call then lies in the caller's loop.
//   plain: constexpr without the attribute   (calendar_bench: day_number_from_hebrew_date)
[[gnu::always_inline]] constexpr hebrew_date_check day_number_from_hebrew_date(std::int32_t year,
                                                                               std::int32_t month,
                                                                               std::int32_t day,
                                                                               day_number& out) {
  const detail::month_of_year found = detail::find_month(year, month);
  if (found.check != hebrew_date_check::ok) return found.check;
  if (day < 1 || day > found.length) return hebrew_date_check::day_not_in_month;
  out = static_cast<day_number>(found.first + day - 1);
  return hebrew_date_check::ok;
}

}  // namespace qorvelin
