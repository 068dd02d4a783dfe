#pragma once
// The three HEBDATE layouts. The weekday, day and month of a layout are always
// written whole; the year takes the longest of its forms that fits the room
// left. For 1 Tishri 5781, a Saturday (before right-justification):
//
//   layout 0, width  9: "א'/א'/פ"א"               day/month numeral/year tail
//   layout 0, width 11: "א'/א'/תשפ"א"             ... year without thousands
//   layout 1, width 14: "א' תשרי תשפ"א "          day, month name, short year
//   layout 2, width 19: "שבת א' תשרי ה'תשפ"א"     weekday, ..., full year
//
// Year forms, first match wins, for room f = width - prefix length:
//   layout 2 and f >= L   full year Y (L bytes)
//   f >= L - 2            short year: Y without its thousands letter and geresh
//   f >= n                tail: the last n bytes of Y, n = 1 for years divisible
//                         by 10, else 3
//   otherwise             no year
// A year without numeral (23000 and later) makes every form empty.
#include <cstdint>

#include "calendar/calendar_types.hpp"
#include "calendar/variant.hpp"
#include "render/field_utilities.hpp"
#include "render/hebrew_numerals.hpp"
#include "render/text_tables.hpp"

namespace qorvelin {
inline namespace QORVELIN_VARIANT {

inline constexpr std::int32_t longest_hebdate_prefix = 17;  // 5-letter weekday, 3, Adar I/II

// Writes exactly `width` (>= 1) bytes of the field for `date` in `layout`
// (0: day/month numeral/year; 1: day, month name, year; 2: weekday, day,
// month name, year) from output[0] on, blanks after the text, and nothing
// past them. A prefix longer than the field is cut to the first `width` bytes
// (only layout 0 meets this at the widths the format gives it). Builds the
// year numeral and then the day numeral in `scratch`.
constexpr void compose_hebdate_field(const hebrew_date& date, std::uint8_t* output,
                                     std::int32_t width, std::int32_t layout,
                                     numeral_scratch& scratch) {
  const std::int32_t year_length = write_year_numeral(date.year, scratch);  // L: 0 or [3, 8]
  const std::int32_t tail_length = date.year % 10 == 0 ? 1 : 3;             // n
  const std::int32_t day_length = day_numeral(date.day, scratch);           // [2, 3]

  std::int32_t month_length;   // [2, 6]
  std::int32_t prefix_length;  // [6, 17]
  if (layout == 0) {
    month_length = month_numeral_length(date.month);
    prefix_length = day_length + month_length + 2;
  } else {
    month_length = month_name_length(date.month);
    prefix_length = day_length + month_length + 2;
    if (layout == 2) prefix_length += weekday_name_length(date.weekday) + 1;
  }

  // A prefix that does not fit is built aside and cut; otherwise it goes
  // straight into the field.
  std::uint8_t aside[longest_hebdate_prefix];
  const bool cut = prefix_length > width;
  std::uint8_t* const at = cut ? aside : output;
  std::int32_t at_end = 0;
  if (layout == 0) {
    at_end = copy_to_field(scratch.day, day_length, at, day_length);
    at[at_end++] = slash_byte;
    at_end += copy_to_field(month_numeral(date.month), month_length, at + at_end, month_length);
    at[at_end++] = slash_byte;
  } else {
    // Each piece goes into a field one byte longer, which leaves its blank.
    if (layout == 2) {
      const std::int32_t weekday_length = weekday_name_length(date.weekday);
      at_end =
          1 + copy_to_field(weekday_name(date.weekday), weekday_length, at, weekday_length + 1);
    }
    at_end += 1 + copy_to_field(scratch.day, day_length, at + at_end, day_length + 1);
    at_end +=
        1 + copy_to_field(month_name(date.month), month_length, at + at_end, month_length + 1);
  }
  if (cut) {
    for (std::int32_t i = 0; i < width; ++i) output[i] = aside[i];
    return;
  }

  const std::int32_t room = width - prefix_length;  // f: [0, width - 6]
  const std::uint8_t* const year_text = scratch.year;
  const std::int32_t short_length = year_length == 0 ? 0 : year_length - 2;
  const std::uint8_t* form = one_blank_text;  // no year: f blanks
  std::int32_t form_length = 1;
  if (layout == 2 && room >= year_length) {
    form = year_text;
    form_length = year_length;
  } else if (room >= short_length) {
    form = year_length == 0 ? year_text : year_text + 2;
    form_length = short_length;
  } else if (room >= tail_length) {
    form = year_text + year_length - tail_length;
    form_length = tail_length;
  }
  copy_to_field(form, form_length, output + prefix_length, room);
}

}  // namespace QORVELIN_VARIANT
}  // namespace qorvelin
