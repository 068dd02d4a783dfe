#pragma once
// The three HEBDATE layouts, each piece written at its right-justified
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
//   otherwise             no year: the one-blank text, whose blank joins the
//                         leading blanks, with the blank separator before it
// A year without numeral (23000 and later) has only the last form.
#include <array>
#include <cstddef>
#include <cstdint>

#include "calendar/calendar_types.hpp"
#include "render/byte_runs.hpp"
#include "render/hebrew_numerals.hpp"
#include "render/packed_text.hpp"
#include "render/text_tables.hpp"

namespace qorvelin {

namespace detail {
// A layout piece: a text and the separator that follows it.
consteval packed_text with_separator(packed_text text, std::uint8_t separator) {
  return {text.bytes | packed_byte(separator, text.length), text.length + 1};
}

// Each text of a table with its separator, built at compile time so that the
// format path takes a whole piece with one lookup.
template <std::size_t count>
consteval std::array<packed_text, count> with_separators(
    const std::array<packed_text, count>& texts, std::uint8_t separator) {
  std::array<packed_text, count> pieces{};
  for (std::size_t i = 0; i < count; ++i)
    pieces[i] = texts[i].length == 0 ? texts[i] : with_separator(texts[i], separator);
  return pieces;
}
inline constexpr auto weekday_pieces = with_separators(weekday_name_texts, blank_byte);
inline constexpr auto month_name_pieces = with_separators(month_name_texts, blank_byte);
consteval bool month_pieces_below_8_bytes() {
  for (const packed_text& piece : month_name_pieces)
    if (piece.length > 7) return false;
  return true;
}
static_assert(month_pieces_below_8_bytes());  // compose_layout shifts by their length
inline constexpr auto month_numeral_pieces = with_separators(month_numeral_texts, slash_byte);
inline constexpr auto day_pieces_blank = with_separators(day_numerals, blank_byte);
inline constexpr auto day_pieces_slash = with_separators(day_numerals, slash_byte);

// Writes `piece` at buffer + at as one 8-byte store (its zeros are
// overwritten by the next piece) and returns the position after it.
constexpr std::int32_t append_piece(std::uint8_t* buffer, std::int32_t at, packed_text piece) {
  store_packed(buffer + at, piece.bytes);
  return at + piece.length;
}

// Where no form of the year fits: the one-blank text in the year's place.
inline constexpr packed_text no_year_form = {pack_bytes(one_blank_text, 1), 1};
constexpr bool is_no_year(packed_text form) {
  return form.bytes == no_year_form.bytes;  // no year numeral holds a blank
}

// The form of `year` (L bytes) that fits `room`, first match wins: the whole
// numeral (where allowed), without its thousands letter (L - 2), its tail
// (tail_length); no_year_form when none does. Every year form is the end of Y.
constexpr packed_text year_form(packed_text year, std::int32_t tail_length, std::int32_t room,
                                bool full_allowed) {
  if (year.length == 0) return no_year_form;
  if (full_allowed && room >= year.length) return year;
  if (room >= year.length - 2) return {year.bytes >> 16, year.length - 2};
  if (room >= tail_length) return {year.bytes >> (8 * (year.length - tail_length)), tail_length};
  return no_year_form;
}
}  // namespace detail

namespace detail {
// compose_hebdate_field for one layout. Inlined into the format routine, with
// the switch over the layouts: out of line, the call and the spills around it
// cost more than the layout's own work.
template <std::int32_t layout>
[[gnu::always_inline]] constexpr void compose_layout(const hebrew_date& date, std::uint8_t* output,
                                                     std::int32_t width, numeral_scratch& scratch) {
  constexpr std::uint8_t separator = layout == 0 ? slash_byte : blank_byte;
  const packed_text year = put_year_numeral(date.year, scratch);  // L: 0 or [3, 8]
  const std::int32_t tail_length = date.year % 10 == 0 ? 1 : 3;   // n
  put_day_numeral(date.day, scratch);
  const packed_text day = (layout == 0 ? day_pieces_slash : day_pieces_blank)[date.day];
  packed_text weekday{0, 0};
  if constexpr (layout == 2) weekday = weekday_pieces[date.weekday - 1u];
  const packed_text month =
      (layout == 0 ? month_numeral_pieces : month_name_pieces)[date.month - 1u];
  const std::int32_t day_end = weekday.length + day.length;
  const std::int32_t prefix = day_end + month.length;  // p: [6, 17]

  // The text's length, and with it the number of leading blanks.
  packed_text year_piece{0, 0};
  std::int32_t text_length = width;  // a prefix cut to the field
  if (prefix <= width) {
    year_piece = year_form(year, tail_length, width - prefix, layout == 2);
    text_length = prefix + year_piece.length;
    // The text never ends in a blank: without a year, the one blank and a
    // blank separator before it join the leading blanks.
    if (is_no_year(year_piece)) text_length -= separator == blank_byte ? 2 : 1;
  } else if (separator == blank_byte && (width == day_end || width == weekday.length)) {
    --text_length;  // cut just after a blank: only layouts 1 and 2 at widths they are never given
  }
  const std::int32_t lead = width - text_length;  // [0, width - 1]

  // The pieces before the year from buffer + at on; the position after them.
  const auto put_prefix = [&](std::uint8_t* buffer, std::int32_t at) {
    if constexpr (layout == 2) at = append_piece(buffer, at, weekday);
    at = append_piece(buffer, at, day);
    return append_piece(buffer, at, month);
  };

  // Most fields of layout 2 end in a month piece and a year that together
  // fill at least 8 bytes. Then every piece is written straight into the
  // field with one 8-byte store that ends inside it, and the field's last 8
  // bytes, the month's end and the year, with one store ending at its end.
  // Layout 1 takes the local copy below: there the direct stores measured
  // slower.
  //   plain: the local copy below for every field   (format_bench: format_routine_table, width 24)
  if constexpr (layout == 2) {
    if (width <= short_run && prefix <= width && !is_no_year(year_piece) &&
        month.length + year_piece.length >= 8) [[likely]] {
      fill_blanks(output, width);
      put_prefix(output, lead);
      // The last 8 bytes: the month piece's last 8 - year length bytes, then
      // the year (month pieces are at most 7 bytes, so the shift is below 64).
      const std::int32_t from_month = 8 - year_piece.length;  // [0, 7]
      store_packed(output + width - 8, month.bytes >> (8 * (month.length - from_month)) |
                                           year_piece.bytes << (8 * from_month));
      return;
    }
  }

  // Otherwise the text (at most 25 bytes) lies in the field's last 32 bytes.
  // They are built in a local copy, blanks first and then each piece with one
  // 8-byte store, and copied out at once: stores that had to stop at the
  // field's end would branch on the room left for each piece, and those
  // branches mispredict. Every count here is set by the width alone.
  constexpr std::int32_t view_limit = 32;
  const std::int32_t view = width < view_limit ? width : view_limit;
  if (width > view_limit) [[unlikely]]
    fill_blanks(output, width - view_limit);
  // A store starts at most at view_limit + 1 (the one-blank text after a
  // blank separator, both joined to the leading blanks) and writes 8 bytes.
  std::uint8_t view_bytes[view_limit + 16];
  fill_blanks(view_bytes, view_limit);
  append_piece(view_bytes, put_prefix(view_bytes, lead - (width - view)), year_piece);
  move_short(output + width - view, view_bytes, view);  // view <= short_run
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
// 0 meets this at the widths the format gives it). A blank that would end the
// text (the one-blank text of no year, a blank separator before it) joins the
// leading blanks, so the text never ends in a blank.
[[gnu::always_inline]] constexpr void compose_hebdate_field(const hebrew_date& date,
                                                            std::uint8_t* output,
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

}  // namespace qorvelin
