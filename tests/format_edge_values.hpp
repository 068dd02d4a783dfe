#pragma once
// Requests and host day counts at the edges of what the format takes: the
// requests it refuses, the values it shows as asterisks, and the values next
// to both (the first and last days, fractions that truncate toward zero).
#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

namespace qorvelin::test {

// Values at the edges of what the format shows, each with whether its field
// is a date: 1 January 1582 to 29 Tishri 23761, fractions that truncate
// toward zero, and the NaNs and infinities of every sign and payload.
struct edge_value {
  double value;
  bool shown;
};
inline std::vector<edge_value> edge_values() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  return {{-138061, true},
          {-0.5, true},
          {-0.0, true},
          {6589335.9, true},
          {-138061.5, false},
          {-138062, false},
          {6589336, false},
          {6589336.5, false},
          {1e300, false},
          {-1e300, false},
          {infinity, false},
          {-infinity, false},
          {nan, false},
          {-nan, false},
          {std::numeric_limits<double>::signaling_NaN(), false},
          {std::bit_cast<double>(0x7FF0000000000001ull), false},
          {std::bit_cast<double>(0xFFFFFFFFFFFFFFFFull), false},
          {std::bit_cast<double>(0x7FF8DEADBEEF0000ull), false}};
}

// Every edge value, shown or not.
inline std::vector<double> format_edge_values() {
  std::vector<double> values;
  for (const edge_value& e : edge_values()) values.push_back(e.value);
  return values;
}

// The edge values whose field is asterisks.
inline std::vector<double> unshowable_values() {
  std::vector<double> values;
  for (const edge_value& e : edge_values())
    if (!e.shown) values.push_back(e.value);
  return values;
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

}  // namespace qorvelin::test
