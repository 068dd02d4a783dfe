#pragma once
// Text that several of hebdate's units write, kept in one place.
#include <string_view>

namespace qorvelin::tools {

inline constexpr char hex_digits[] = "0123456789ABCDEF";

inline constexpr const char* gregorian_month_names[12] = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// U+200E, which keeps a line of Hebrew fields in left-to-right order, as
// the module's code page has it.
inline constexpr char left_to_right_mark = '\xFD';
// U+FEFF in UTF-8, which some programs put at the start of a text file.
inline constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

}  // namespace qorvelin::tools
