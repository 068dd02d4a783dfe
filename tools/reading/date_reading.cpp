#include "tools/reading/date_reading.hpp"

#include <cstdint>

#include "tools/reading/gregorian_reading.hpp"
#include "tools/reading/hebrew_reading.hpp"
#include "tools/text/quoting.hpp"

namespace qorvelin::tools {

namespace {

// Whether a Gregorian date read as `count`, or refused, is likelier a Hebrew
// date typed without --hebrew: then the hint, else "".
std::string hebrew_hint(std::string_view typed, std::string_view text, bool read,
                        std::int64_t count) {
  if (read && (count < first_day_after_year_4000 || count >= first_day_of_year_10000)) return "";
  if (!looks_like_hebrew_date(text)) return "";
  return quoted(typed) + " looks like a Hebrew date; use --hebrew";
}

}  // namespace

bool parse_input(std::string_view typed, const options& o, double& value, std::string& problem,
                 std::string& hint) {
  hint.clear();
  const std::string_view text = trimmed(typed);
  std::int64_t count = 0;
  if (text.empty()) {
    problem = quoted(typed) + ": empty input";
    return false;
  }
  if (!parse_relative_day(text, count)) {
    bool read = true;
    switch (o.kind) {
      case input_kind::day_counts:
        read = parse_day_count(text, value, problem);
        if (read) return true;
        break;
      case input_kind::dates:
        read = parse_gregorian_date(text, count, problem);
        // Refused, or a year no Gregorian input is likely to mean: still written.
        hint = hebrew_hint(typed, text, read, count);
        if (!read && !hint.empty()) {
          problem = hint;
          hint.clear();
          return false;
        }
        break;
      case input_kind::hebrew_dates:
        read = parse_hebrew_date(text, o.millennium, count, problem);
        break;
    }
    if (!read) {
      problem = refusal_message(typed, problem);
      return false;
    }
  }
  value = static_cast<double>(count);
  return true;
}

}  // namespace qorvelin::tools
