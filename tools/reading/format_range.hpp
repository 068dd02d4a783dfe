#pragma once
// The dates the format shows and the day numbering come from the module's
// own header, so that hebdate cannot drift from the module.
#include <cstdint>
#include <string>

#include "render/hebdate_format.hpp"

namespace qorvelin::tools {

// For a message about a value outside the range: "outside the dates the
// format shows, 1 January 1582 to 29 Tishri 23761 (day counts -138061 to
// 6589335)".
inline const std::string& outside_range_text() {
  static const std::string text =
      "outside the dates the format shows, 1 January 1582 to 29 Tishri 23761 (day counts " +
      std::to_string(static_cast<std::int64_t>(first_accepted_value)) + " to " +
      std::to_string(static_cast<std::int64_t>(first_refused_value) - 1) + ")";
  return text;
}

}  // namespace qorvelin::tools
