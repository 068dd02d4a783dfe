#pragma once
// Where the host's day counts meet the calendar's day numbers. The host counts
// days from 1 January 1960 (day 0; the day before is -1); the calendar counts
// from its epoch, 1 Tishri of year 1 being day 1. The format shows the host
// days from 1 January 1582 to 29 Tishri 23761:
//
//   host day      0  ->  day number 2088938  ->  Friday 22 Tevet 5720
//   host day -138061 (1 January 1582) is the first shown, 6589335 the last
//
// The format routine tests its double against these bounds itself (a NaN, an
// infinity and a fraction below the first day must all give asterisks) and
// then takes the unchecked conversion. Every other caller holds a whole day
// count that may lie anywhere, and takes the checked one.
#include <cstdint>

#include "calendar/hebrew_date.hpp"

namespace qorvelin {

// A whole host day count, wide enough for any day a person can type.
using host_day = std::int64_t;

inline constexpr day_number day_number_of_host_zero = 2088938;  // 1 January 1960
inline constexpr host_day first_shown_host_day = -138061;       // 1 January 1582
inline constexpr host_day last_shown_host_day = 6589335;        // 29 Tishri 23761

constexpr bool host_day_shown(host_day day) {
  return day >= first_shown_host_day && day <= last_shown_host_day;
}

// Unchecked: `day` must be shown (host_day_shown), or otherwise one whose day
// number the calendar holds, such as a day it has just given.
constexpr day_number day_number_of_host_day(host_day day) {
  return static_cast<day_number>(day + day_number_of_host_zero);
}

constexpr host_day host_day_of_day_number(day_number number) {
  return host_day{number} - day_number_of_host_zero;
}

// Checked: false, and `date` untouched, for a day the format does not show.
constexpr bool hebrew_date_of_host_day(host_day day, hebrew_date& date) {
  if (!host_day_shown(day)) return false;
  hebrew_date_from_day_number(day_number_of_host_day(day), date);
  return true;
}

static_assert(host_day_of_day_number(day_number_of_host_day(first_shown_host_day)) ==
              first_shown_host_day);

}  // namespace qorvelin
