#pragma once
// An independent reference for the new years: the elapsed-days arithmetic of
// Dershowitz and Reingold ("Calendrical Calculations":
// hebrew-calendar-elapsed-days and hebrew-year-length-correction), here as
// total parts in 64-bit integers. It shares nothing with the engine.
#include <cstdint>

namespace qorvelin::test {

constexpr std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
constexpr std::int64_t floor_mod(std::int64_t a, std::int64_t b) {
  return a - b * floor_div(a, b);
}

// Parts from the reference's origin to the Tishri molad of `year`, that molad
// taken six hours late so that one at or after noon counts on the next day.
// Its day is floor_div(parts, 25920), the day before day number 1 being day 0.
constexpr std::int64_t tishri_molad_parts(std::int64_t year) {
  const std::int64_t months = floor_div(235 * year - 234, 19);
  return 12084 + 765433 * months;  // 5 h 204 p + 6 h, 29 d 12 h 793 p
}

// Days from 1 Tishri of year 1 to the day of the Tishri molad of `year`,
// moved off Sunday, Wednesday and Friday.
constexpr std::int64_t elapsed_days(std::int64_t year) {
  const std::int64_t day = floor_div(tishri_molad_parts(year), 25920);
  return floor_mod(3 * (day + 1), 7) < 3 ? day + 1 : day;
}

// Day number of 1 Tishri of `year`, given the elapsed days of years
// year - 1 .. year + 1: the corrections keep the year from 356 days and the
// year before from 382.
constexpr std::int64_t new_year_day(std::int64_t before, std::int64_t at, std::int64_t after) {
  const std::int64_t correction = after - at == 356 ? 2 : at - before == 382 ? 1 : 0;
  return 1 + at + correction;
}

// Day number of 1 Tishri of `year` (>= 1): the one spelling of the new year
// of year Y from the elapsed days of Y - 1, Y and Y + 1.
constexpr std::int64_t new_year_of(std::int64_t year) {
  return new_year_day(elapsed_days(year - 1), elapsed_days(year), elapsed_days(year + 1));
}

static_assert(new_year_day(elapsed_days(0), elapsed_days(1), elapsed_days(2)) == 1);
static_assert(new_year_of(1) == 1);

}  // namespace qorvelin::test
