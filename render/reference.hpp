#pragma once
// The render layer's reference API: the field utilities copy_to_field and
// justify_field beside the numerals and names of render/hebrew_text.hpp. The
// format routine does not use them (it takes the packed tables of
// render/hebrew_numerals.hpp and render/hebdate_layouts.hpp); the tests and
// the fuzz targets do.
//
//   copy_to_field(t, 3, f, 6)    "abc   "       padded: text, then blanks
//   copy_to_field(t, 3, f, 2)    "ab"           cut to the field
//   copy_to_field(t, 3, f, ~3)   "abc\0"        terminated: room ~width = 3
//   justify_field(f, 10, 'r')    "  ab cd   " -> "     ab cd"
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "render/byte_runs.hpp"
#include "render/hebrew_text.hpp"

namespace qorvelin {

namespace detail {

// True when destination lies strictly inside [source, source + count), the one
// overlap that a forward copy would corrupt.
constexpr bool starts_inside(const std::uint8_t* source, std::int32_t count,
                             const std::uint8_t* destination) {
  if (std::is_constant_evaluated()) {
    // Relational comparison of unrelated pointers is not a constant expression;
    // only the compile-time checks take this loop.
    for (std::int32_t i = 1; i < count; ++i)
      if (source + i == destination) return true;
    return false;
  }
  const auto from = reinterpret_cast<std::uintptr_t>(source);
  const auto to = reinterpret_cast<std::uintptr_t>(destination);
  return to > from && to - from < static_cast<std::uintptr_t>(count);
}

// Moves `count` bytes (nothing for a count of 0 or less); overlap allowed.
constexpr void move_bytes(std::uint8_t* destination, const std::uint8_t* source,
                          std::int32_t count) {
  if (!std::is_constant_evaluated() && count <= short_run) {
    move_short(destination, source, count);
    return;
  }
  if (starts_inside(source, count, destination)) {
    for (std::int32_t i = count; i-- > 0;) destination[i] = source[i];
  } else {
    for (std::int32_t i = 0; i < count; ++i) destination[i] = source[i];
  }
}

}  // namespace detail

// Copies up to `length` bytes of `source` into the field at `destination` and
// returns the number copied.
// - width >= 0 (padded): the field is `width` bytes, text first, blanks after.
// - width < 0 (terminated): room for ~width bytes of text, then a zero byte
//   and no blanks; the destination must hold -width bytes.
// A null source copies nothing (padded: all blanks; terminated: one zero).
// Overlapping ranges are copied as a move.
constexpr std::int32_t copy_to_field(const std::uint8_t* source, std::int32_t length,
                                     std::uint8_t* destination, std::int32_t width) {
  const bool terminated = width < 0;
  if (terminated) width = ~width;  // [0, 2^31 - 1]
  std::int32_t n = 0;
  if (source != nullptr) {
    n = length < width ? length : width;
    if (n < 0) n = 0;
    detail::move_bytes(destination, source, n);
  }
  if (terminated) {
    destination[n] = 0;
  } else {
    detail::fill_blanks(destination + n, width - n);
  }
  return n;
}

namespace detail {
// One past the last non-blank byte of field[first, width), where field[first]
// is not a blank.
constexpr std::int32_t text_end(const std::uint8_t* field, std::int32_t first, std::int32_t width) {
  std::int32_t end = width;
  while (end > first && field[end - 1] == 0x20) --end;
  return end;
}
}  // namespace detail

// Moves the text of a field (first to last non-blank byte, inner blanks
// included) to the start (L, l), the middle (C, c; an odd blank goes to the
// end) or the end (R, r) of the field and blanks the places it left. Any other
// mode leaves the field as it is. Where wanted, *length_out receives the text's
// length and *start_out its offset after the move; both are 0 for an all-blank
// field or a width of 0, which are left untouched.
constexpr void justify_field(std::uint8_t* field, std::int32_t width, char mode,
                             std::int32_t* length_out, std::int32_t* start_out) {
  std::int32_t first = 0;  // [0, width]
  while (first < width && field[first] == 0x20) ++first;
  std::int32_t length = 0;
  std::int32_t start = 0;
  if (first < width) {
    const std::int32_t end = detail::text_end(field, first, width);  // (first, width]
    length = end - first;
    const std::int32_t to_end = width - first;  // bytes from the text to the field's end
    std::int32_t shift = 0;                     // [-first, width - end]
    switch (mode) {
      case 'L':
      case 'l':
        shift = to_end - width;
        break;
      case 'R':
      case 'r':
        shift = to_end - length;
        break;
      case 'C':
      case 'c':
        shift = to_end - (width + length + 1) / 2;
        break;
      default:
        break;
    }
    if (shift != 0) {
      detail::move_bytes(field + first + shift, field + first, length);
      // The places the text left: before its new start or after its new end.
      if (shift > 0) {
        detail::fill_blanks(field + first, shift);
      } else {
        detail::fill_blanks(field + end + shift, -shift);
      }
    }
    start = first + shift;
  }
  if (length_out != nullptr) *length_out = length;
  if (start_out != nullptr) *start_out = start;
}

}  // namespace qorvelin
