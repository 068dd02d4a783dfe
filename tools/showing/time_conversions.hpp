#pragma once
// The conversions of +FORMAT that show the instant an input names, as GNU
// date writes them in the C locale:
//
//   %H 00..23   %I 01..12   %k  0..23   %l  1..12   %M 00..59   %S 00..59
//   %p AM, PM   %P am, pm   %T %H:%M:%S %R %H:%M    %r %I:%M:%S %p
//   %s          seconds since 1970-01-01 00:00 UTC
//   %z +0300    %:z +03:00  %::z +03:00:00          %:::z +03, or +05:30
//   %Z          the zone's abbreviation there: IDT
//
// The time is the local zone's at the instant; a plain date's instant is
// local midnight (date_reading.hpp's local_instant_of).
#include <cstddef>

#include "tools/reading/date_time_reading.hpp"

namespace qorvelin::tools {

// Whether `conversion`, after `colons` colons (0 without the : modifier), is
// one of them.
bool is_time_conversion(char conversion, int colons);

// Its text at `to` (room for `room` bytes) and the text's length; `numeric`
// says whether it is one number, which the flags pad as numbers.
std::size_t write_time_conversion(char conversion, int colons, const local_instant& instant,
                                  char* to, std::size_t room, bool& numeric);

}  // namespace qorvelin::tools
