#pragma once
// Plain records shared by the calendar engine and the renderer.
#include <cstdint>

#include "calendar/record_layout.hpp"

namespace qorvelin {

// Days counted from 1 Tishri of year 1 (a Monday), which is day 1.
using day_number = std::int32_t;

// Month codes: 1 Tishri .. 12 Elul in calendar order of a common year,
// 6 Adar (common years only), 13 Adar I and 14 Adar II (leap years only).
// The format routine hands the host the record's eight bytes as they stand,
// so the byte between month and year is a field, always 0, not padding.
struct hebrew_date {
  std::uint8_t weekday;   // [1, 7], 1 = Sunday
  std::uint8_t day;       // [1, 30]
  std::uint8_t month;     // [1, 14]
  std::uint8_t reserved;  // 0
  std::int32_t year;      // [1, ...]
};
QORVELIN_RECORD_SIZE(hebrew_date, 8);
QORVELIN_FIELD_AT(hebrew_date, weekday, 0);
QORVELIN_FIELD_AT(hebrew_date, day, 1);
QORVELIN_FIELD_AT(hebrew_date, month, 2);
QORVELIN_FIELD_AT(hebrew_date, reserved, 3);
QORVELIN_FIELD_AT(hebrew_date, year, 4);

}  // namespace qorvelin
