#pragma once
// Proleptic Gregorian dates and the host's day count, the number of days
// since 1 January 1960 (so 1960-01-01 is 0 and 1959-12-31 is -1).
#include <cstdint>

namespace qorvelin::tools {

struct gregorian_date {
  std::int32_t year;   // [0, 99999]
  std::int32_t month;  // [1, 12]
  std::int32_t day;    // [1, days_in_month]
};

constexpr bool is_leap_year(std::int32_t year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

constexpr std::int32_t days_in_month(std::int32_t year, std::int32_t month) {
  constexpr std::int32_t lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap_year(year) ? 29 : lengths[month - 1];
}

// Days from 1970-01-01, counting years from March so that the leap day ends
// the year; eras of 400 years repeat exactly.
constexpr std::int64_t days_from_1970(gregorian_date date) {
  const std::int64_t year = date.year - (date.month <= 2 ? 1 : 0);
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t year_of_era = year - era * 400;                                 // [0, 399]
  const std::int64_t month_from_march = (date.month + 9) % 12;                       // [0, 11]
  const std::int64_t day_of_year = (153 * month_from_march + 2) / 5 + date.day - 1;  // [0, 365]
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;  // [0, 146096]
  return era * 146097 + day_of_era - 719468;
}

inline constexpr std::int64_t host_epoch_from_1970 = days_from_1970({1960, 1, 1});

constexpr std::int64_t host_day_count(gregorian_date date) {
  return days_from_1970(date) - host_epoch_from_1970;
}

static_assert(host_day_count({1960, 1, 1}) == 0);
static_assert(host_day_count({1959, 12, 31}) == -1);
static_assert(host_day_count({2020, 9, 19}) == 22177);
static_assert(host_day_count({2024, 3, 26}) == 23461);
static_assert(host_day_count({1582, 1, 1}) == -138061);

}  // namespace qorvelin::tools
