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
#include <array>
#include <cstddef>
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
// Each table entry with the separator that follows it in its layout, packed:
// month numeral and slash (at most 4 bytes), month name and blank (at most 7),
// weekday name and blank (at most 6).
template <std::size_t count, std::size_t slot>
constexpr std::array<packed_text, count> pieces_with(const std::uint8_t (&table)[count][slot],
                                                     std::uint8_t separator) {
  std::array<packed_text, count> pieces{};
  for (std::size_t i = 0; i < count; ++i) {
    const std::int32_t length = text_length(table[i]);
    pieces[i] = {pack_bytes(table[i], length) | packed_byte(separator, length), length + 1};
  }
  return pieces;
}
inline constexpr auto month_numeral_pieces = pieces_with(month_numerals, slash_byte);
inline constexpr auto month_name_pieces = pieces_with(month_names, blank_byte);
inline constexpr auto weekday_name_pieces = pieces_with(weekday_names, blank_byte);

// Writes the packed piece at output + at, keeping inside the field of `width`
// bytes: a whole 8-byte store where it fits (its zeros are overwritten by the
// next piece or the blanks), otherwise just the bytes that fit. Returns the
// position after the piece, cut or not.
constexpr std::int32_t put_piece(std::uint8_t* output, std::int32_t width, std::int32_t at,
                                 std::uint64_t bytes, std::int32_t length) {
  const std::int32_t room = width - at;
  if (room >= 8) {
    store_packed(output + at, bytes);
  } else {
    store_packed_exact(output + at, bytes, length < room ? length : room);
  }
  return at + length;
}
}  // namespace detail

// Writes exactly `width` (>= 1) bytes of the field for `date` in `layout`
// (0: day/month numeral/year; 1: day, month name, year; 2: weekday, day,
// month name, year) from output[0] on, blanks after the text, and nothing
// past them. A prefix longer than the field is cut to the first `width` bytes
// (only layout 0 meets this at the widths the format gives it). Builds the
// year numeral and then the day numeral in `scratch`.
//
// Every piece, its separator included, is at most 8 bytes and is written
// straight into the field from a packed word, mostly with one 8-byte store;
// the result is the same as copying each piece into the field in turn.
constexpr void compose_hebdate_field(const hebrew_date& date, std::uint8_t* output,
                                     std::int32_t width, std::int32_t layout,
                                     numeral_scratch& scratch) {
  const packed_text year = put_year_numeral(date.year, scratch);  // L: 0 or [3, 8]
  const std::int32_t tail_length = date.year % 10 == 0 ? 1 : 3;   // n
  const packed_text day = put_day_numeral(date.day, scratch);     // [2, 3]
  const std::size_t month = date.month - 1u;

  std::int32_t end = 0;  // [0, 25]
  if (layout == 0) {
    end = detail::put_piece(output, width, 0, day.bytes | packed_byte(slash_byte, day.length),
                            day.length + 1);
    const packed_text& numeral = detail::month_numeral_pieces[month];
    end = detail::put_piece(output, width, end, numeral.bytes, numeral.length);
  } else {
    if (layout == 2) {
      const packed_text& weekday = detail::weekday_name_pieces[date.weekday - 1u];
      end = detail::put_piece(output, width, 0, weekday.bytes, weekday.length);
    }
    end = detail::put_piece(output, width, end, day.bytes | packed_byte(blank_byte, day.length),
                            day.length + 1);
    const packed_text& name = detail::month_name_pieces[month];
    end = detail::put_piece(output, width, end, name.bytes, name.length);
  }
  // A prefix that fills the field or more (cut) leaves no room for a year.
  if (end >= width) return;

  // A year without numeral has only empty forms.
  const std::int32_t room = width - end;  // f: [1, width - 6]
  if (year.length != 0) {
    if (layout == 2 && room >= year.length) {
      end = detail::put_piece(output, width, end, year.bytes, year.length);
    } else if (room >= year.length - 2) {  // without the thousands letter and geresh
      end = detail::put_piece(output, width, end, year.bytes >> 16, year.length - 2);
    } else if (room >= tail_length) {
      end = detail::put_piece(output, width, end, year.bytes >> (8 * (year.length - tail_length)),
                              tail_length);
    }
  }
  detail::fill_blanks(output + end, width - end);
}

}  // namespace QORVELIN_VARIANT
}  // namespace qorvelin
