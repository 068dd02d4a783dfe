#pragma once
// Requests and host day counts at the edges of what the format takes: the
// requests it refuses, the values it shows as asterisks, and the values next
// to both (the first and last days, fractions that truncate toward zero).
#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

namespace qorvelin::testing {

inline std::vector<double> format_edge_values() {
  return {-138061.5,
          -138061,
          -0.5,
          -0.0,
          6589335.9,
          6589336,
          std::numeric_limits<double>::quiet_NaN(),
          std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()};
}

// Requests refused before anything is written, with their status.
struct refused_request {
  std::uint8_t flags;
  std::int32_t width, decimals;
  std::uint32_t status;
};
inline constexpr refused_request refused_requests[] = {
    {1, 0, 1, 0x80002027},
    {1, -3, 0, 0x80002027},
    {1, 25, -1, 0x80002028},
    {1, 25, 0, 0x80002028},
    {1, 24, -1, 0x80002029},
    {1, 1, 1, 0x8000202A},
    {1, 24, 1, 0x8000202A},
    {0xFF, 30, 0, 0x80002028},
    // A width below 1 is refused without validation too: it would otherwise
    // be a negative count of bytes to write.
    {0, 0, 0, 0x80002027},
    {0, -1, 5, 0x80002027},
    {0, -5, 0, 0x80002027},
    {0xFE, -100, 0, 0x80002027},
};

// Values whose field is asterisks: outside 1 January 1582 to 29 Tishri 23761,
// and the NaNs and infinities of every sign and payload.
inline std::vector<double> unshowable_values() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  return {-138061.5,
          -138062,
          6589336,
          6589336.5,
          1e300,
          -1e300,
          std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity(),
          nan,
          -nan,
          std::numeric_limits<double>::signaling_NaN(),
          std::bit_cast<double>(0x7FF0000000000001ull),
          std::bit_cast<double>(0xFFFFFFFFFFFFFFFFull),
          std::bit_cast<double>(0x7FF8DEADBEEF0000ull)};
}

}  // namespace qorvelin::testing
