#pragma once
// The three HEBDATE layouts, written straight into their right-justified
// place. The weekday, day and month of a layout are always written whole; the
// year takes the longest of its forms that fits the room left. For 1 Tishri
// 5781, a Saturday:
//
//   layout 0, width  9: "א'/א'/פ"א"               day/month numeral/year tail
//   layout 0, width 11: "א'/א'/תשפ"א"             ... year without thousands
//   layout 1, width 14: " א' תשרי תשפ"א"          day, month name, short year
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
#include "render/byte_runs.hpp"
#include "render/hebrew_numerals.hpp"
#include "render/packed_text.hpp"
#include "render/text_tables.hpp"

namespace qorvelin {
inline namespace QORVELIN_VARIANT {

namespace detail {
// A layout piece: a text and the separator that follows it.
constexpr packed_text with_separator(packed_text text, std::uint8_t separator) {
  return {text.bytes | packed_byte(separator, text.length), text.length + 1};
}

// Writes `piece` at output + at, keeping below `end`: one 8-byte store where
// it fits (its zeros are overwritten by the next piece), otherwise just the
// bytes that fit. Returns the position after the piece, cut or not.
constexpr std::int32_t put_piece(std::uint8_t* output, std::int32_t end, std::int32_t at,
                                 packed_text piece) {
  const std::int32_t room = end - at;
  if (room >= 8) {
    store_packed(output + at, piece.bytes);
  } else if (room > 0) {
    store_packed_exact(output + at, piece.bytes, piece.length < room ? piece.length : room);
  }
  return at + piece.length;
}

// The form of `year` (L bytes) that fits `room`, first match wins; empty when
// none does.
constexpr packed_text year_form(packed_text year, std::int32_t tail_length, std::int32_t room,
                                bool full_allowed) {
  if (year.length == 0) return {0, 0};
  if (full_allowed && room >= year.length) return year;
  if (room >= year.length - 2) return {year.bytes >> 16, year.length - 2};
  if (room >= tail_length) return {year.bytes >> (8 * (year.length - tail_length)), tail_length};
  return {0, 0};
}
}  // namespace detail

namespace detail {
// compose_hebdate_field for one layout.
template <std::int32_t layout>
constexpr void compose_layout(const hebrew_date& date, std::uint8_t* output, std::int32_t width,
                              numeral_scratch& scratch) {
  constexpr std::uint8_t separator = layout == 0 ? slash_byte : blank_byte;
  const packed_text year = put_year_numeral(date.year, scratch);  // L: 0 or [3, 8]
  const std::int32_t tail_length = date.year % 10 == 0 ? 1 : 3;   // n
  const packed_text day = with_separator(put_day_numeral(date.day, scratch), separator);
  packed_text weekday{0, 0};
  if constexpr (layout == 2) weekday = with_separator(weekday_name_text(date.weekday), blank_byte);
  const packed_text month = with_separator(
      layout == 0 ? month_numeral_text(date.month) : month_name_text(date.month), separator);
  const std::int32_t day_end = weekday.length + day.length;
  const std::int32_t prefix = day_end + month.length;  // p: [6, 17]

  // The text's length, and with it the number of leading blanks.
  packed_text year_piece{0, 0};
  std::int32_t text = width;  // a prefix cut to the field
  if (prefix <= width) {
    year_piece = year_form(year, tail_length, width - prefix, layout == 2);
    text = prefix + year_piece.length;
    if (separator == blank_byte && year_piece.length == 0) --text;
  } else if (separator == blank_byte && (width == day_end || width == weekday.length)) {
    --text;  // cut just after a blank: only layouts 1 and 2 at widths they are never given
  }
  const std::int32_t lead = width - text;  // [0, width - 1]

  // Blanks over the whole field first: a store count set by the width alone,
  // where one set by the text's length would be mispredicted.
  fill_blanks(output, width);
  std::int32_t at = lead;
  if constexpr (layout == 2) at = put_piece(output, width, at, weekday);
  at = put_piece(output, width, at, day);
  at = put_piece(output, width, at, month);
  put_piece(output, width, at, year_piece);
}
}  // namespace detail

// Writes exactly `width` (>= 1) bytes of the right-justified field for `date`
// in `layout` (0: day/month numeral/year; 1: day, month name, year; 2:
// weekday, day, month name, year) from output[0] on, and nothing past them:
// the leading blanks, then the text. Builds the year numeral and then the day
// numeral in `scratch`.
//
// The text's length is known before anything is written: the prefix (each
// piece with its separator), then the year form that fits the room left. A
// prefix longer than the field is cut to the first `width` bytes (only layout
// 0 meets this at the widths the format gives it). A blank separator that
// ends the text joins the leading blanks, so the text never ends in a blank.
constexpr void compose_hebdate_field(const hebrew_date& date, std::uint8_t* output,
                                     std::int32_t width, std::int32_t layout,
                                     numeral_scratch& scratch) {
  switch (layout) {
    case 0:
      detail::compose_layout<0>(date, output, width, scratch);
      break;
    case 1:
      detail::compose_layout<1>(date, output, width, scratch);
      break;
    default:
      detail::compose_layout<2>(date, output, width, scratch);
      break;
  }
}

}  // namespace QORVELIN_VARIANT
}  // namespace qorvelin
