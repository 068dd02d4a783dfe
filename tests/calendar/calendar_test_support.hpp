#pragma once
// Test support: the months of the fixed Hebrew calendar as the tests state
// them (a plain list by month code, independent of the engine's arithmetic),
// and dates in failure messages.
#include <cstdint>
#include <ostream>

#include "calendar/calendar_types.hpp"

namespace qorvelin {
// {weekday, day, month, year}
inline std::ostream& operator<<(std::ostream& os, const hebrew_date& h) {
  return os << "{" << +h.weekday << ", " << +h.day << ", " << +h.month << ", " << h.year << "}";
}
inline bool same_date(const hebrew_date& a, const hebrew_date& b) {
  return a.weekday == b.weekday && a.day == b.day && a.month == b.month &&
         a.reserved == b.reserved && a.year == b.year;
}
}  // namespace qorvelin

namespace qorvelin::test {

// Day numbers of the days the format shows: 1 January 1582 (host day
// -138061) to 29 Tishri 23761 (host day 6589335); host day 0 is day 2088938.
inline constexpr day_number range_first = 1950877;
inline constexpr day_number range_last = 8678273;

// Days in the month with code `month` of a year of `kind` (0 deficient,
// 1 regular, 2 complete).
constexpr std::int32_t month_length(std::uint8_t month, std::int32_t kind) {
  switch (month) {
    case 2:  // Heshvan
      return kind == 2 ? 30 : 29;
    case 3:  // Kislev
      return kind == 0 ? 29 : 30;
    case 1:   // Tishri
    case 5:   // Shevat
    case 13:  // Adar I
    case 7:   // Nisan
    case 9:   // Sivan
    case 11:  // Av
      return 30;
    default:  // Tevet, Adar, Adar II, Iyar, Tammuz, Elul
      return 29;
  }
}

// The month after `month` within one year; 0 after Elul.
constexpr std::uint8_t next_month(std::uint8_t month, bool leap) {
  if (month == 12) return 0;
  if (leap && month == 5) return 13;
  if (month == 13) return 14;
  if (month == 14) return 7;
  return static_cast<std::uint8_t>(month + 1);
}

}  // namespace qorvelin::test
