#pragma once
// The HEBDATE fields of tests/data/fields.txt: host day count, width, and the
// field's bytes in hexadecimal ("E0 27 2F"), as the tests of every layer
// expect them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace qorvelin::test {

struct field_row {
  double value;
  int width;
  std::string hex;
};

inline const std::vector<field_row>& data_fields() {
  static const std::vector<field_row> rows = [] {
    std::vector<field_row> r;
    std::ifstream in(QORVELIN_TEST_DATA_DIR "/fields.txt");
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      char* end = nullptr;
      const double value = std::strtod(line.c_str(), &end);
      const int width = static_cast<int>(std::strtol(end, &end, 10));
      const std::size_t colon = line.find(": ");
      EXPECT_NE(colon, std::string::npos) << line;
      r.push_back({value, width, colon == std::string::npos ? "" : line.substr(colon + 2)});
    }
    EXPECT_GE(r.size(), 24u) << "fields.txt not found or short";
    return r;
  }();
  return rows;
}

// The field of `value` at `width`; a test failure when the file has none.
inline std::string data_field(double value, int width) {
  for (const field_row& row : data_fields())
    if (row.value == value && row.width == width) return row.hex;
  ADD_FAILURE() << "fields.txt has no field for " << value << " at width " << width;
  return "";
}

}  // namespace qorvelin::test
