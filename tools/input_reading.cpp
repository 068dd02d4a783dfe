/*
 * Turns one typed input into a host day count: the trimmed text is tried as a relative day first,
 * and only a text that is none goes to the parser the kind selects. A refusal comes back as false
 * with a message in `problem`; a Gregorian date that is accepted but looks Hebrew is still a
 * success, with the advice in `hint`.
 */
#include "tools/input_reading.hpp"

#include <cstdint>

#include "tools/hebrew_input.hpp"
#include "tools/inputs.hpp"
#include "tools/quoting.hpp"

namespace qorvelin::tools {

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
        // A day count is already in `value` as a double, so it returns here; going on would
        // overwrite it with `count`.
        if (read) return true;
        break;
      case input_kind::dates:
        read = parse_gregorian_date(text, count, problem);
        // Refused, or a year no Gregorian input is likely to mean: still written.
        if ((!read || count >= first_day_after_year_4000) && looks_like_hebrew_date(text)) {
          const std::string said = quoted(typed) + " looks like a Hebrew date; use --hebrew";
          if (!read) {
            problem = said;
            return false;
          }
          hint = said;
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
