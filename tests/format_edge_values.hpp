#pragma once
// Host day counts at the edges of what the format shows: the first and last
// days, the first refused ones, fractions that truncate toward zero, and values
// that are not dates at all.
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

}  // namespace qorvelin::testing
