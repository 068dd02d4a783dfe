#include "tools/input_reading.hpp"

#include <cstdint>

#include "tools/hebrew_input.hpp"
#include "tools/inputs.hpp"

namespace qorvelin::tools {

bool parse_input(std::string_view text, const options& o, double& value, std::string& problem) {
  std::int64_t count = 0;
  if (text.empty()) {
    problem = "empty input";
    return false;
  }
  if (!parse_relative_day(text, count)) {
    switch (o.kind) {
      case input_kind::day_counts:
        return parse_day_count(text, value, problem);
      case input_kind::dates:
        if (!parse_gregorian_date(text, count, problem)) return false;
        break;
      case input_kind::hebrew_dates:
        if (!parse_hebrew_date(text, o.millennium, count, problem)) return false;
        break;
    }
  }
  value = static_cast<double>(count);
  return true;
}

}  // namespace qorvelin::tools
