/*
 * Recognises the clock, epoch and zone conversions of a format and spells one of them into a
 * caller's buffer from a local_instant. is_time_conversion decides which letter and colon count
 * are accepted, and write_time_conversion relies on that check having been made, since any letter
 * it has no case for is written as a zone offset. Nothing is kept between calls.
 */
#include "tools/showing/time_conversions.hpp"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace qorvelin::tools {

// Colons go with z alone, one to three of them, so ":z" passes while ":H" and "::::z" do not.
bool is_time_conversion(char conversion, int colons) {
  if (colons > 0) return conversion == 'z' && colons <= 3;
  return std::string_view("HIklMSpPrRTsZz").find(conversion) != std::string_view::npos;
}

std::size_t write_time_conversion(char conversion, int colons, const local_instant& instant,
                                  char* to, std::size_t room, bool& numeric) {
  const civil_time& t = instant.local;
  // Hours 0 and 12 both leave remainder 0 and must show as 12, while 13 gives 1.
  const int twelve = t.hour % 12 == 0 ? 12 : t.hour % 12;  // [1, 12]
  const char* const noon = t.hour < 12 ? "AM" : "PM";
  // The sign is taken from the whole offset and the parts from its absolute value, so -1800
  // seconds, whose hour part is 0, still gives -0030.
  const char sign = instant.utc_offset < 0 ? '-' : '+';
  const int offset = std::abs(instant.utc_offset);
  const int offset_hours = offset / 3600, offset_minutes = offset / 60 % 60;
  numeric = true;
  int length = 0;
  switch (conversion) {
    case 'H':
      length = std::snprintf(to, room, "%02d", t.hour);
      break;
    case 'I':
      length = std::snprintf(to, room, "%02d", twelve);
      break;
    case 'k':
      length = std::snprintf(to, room, "%2d", t.hour);
      break;
    case 'l':
      length = std::snprintf(to, room, "%2d", twelve);
      break;
    case 'M':
      length = std::snprintf(to, room, "%02d", t.minute);
      break;
    case 'S':
      length = std::snprintf(to, room, "%02d", t.second);
      break;
    case 's':
      length = std::snprintf(to, room, "%lld", static_cast<long long>(instant.seconds));
      break;
    default:
      numeric = false;
      break;
  }
  // Only the single numbers are finished here; the texts, for which numeric is now false, go on to
  // the second switch.
  if (numeric) return length > 0 ? static_cast<std::size_t>(length) : 0;
  switch (conversion) {
    case 'p':
      length = std::snprintf(to, room, "%s", noon);
      break;
    case 'P':
      length = std::snprintf(to, room, "%s", t.hour < 12 ? "am" : "pm");
      break;
    case 'T':
      length = std::snprintf(to, room, "%02d:%02d:%02d", t.hour, t.minute, t.second);
      break;
    case 'R':
      length = std::snprintf(to, room, "%02d:%02d", t.hour, t.minute);
      break;
    case 'r':
      length = std::snprintf(to, room, "%02d:%02d:%02d %s", twelve, t.minute, t.second, noon);
      break;
    case 'Z':
      length = std::snprintf(to, room, "%s", instant.zone);
      break;
    default:  // 'z', after 0 to 3 colons
      if (colons == 0) {
        length = std::snprintf(to, room, "%c%02d%02d", sign, offset_hours, offset_minutes);
      } else if (colons == 1) {
        length = std::snprintf(to, room, "%c%02d:%02d", sign, offset_hours, offset_minutes);
      } else if (colons == 2) {
        length = std::snprintf(to, room, "%c%02d:%02d:%02d", sign, offset_hours, offset_minutes,
                               offset % 60);
      } else if (offset % 3600 == 0) {  // as precise as needed
        length = std::snprintf(to, room, "%c%02d", sign, offset_hours);
      } else if (offset % 60 != 0) {  // a local mean time's seconds
        length = std::snprintf(to, room, "%c%02d:%02d:%02d", sign, offset_hours, offset_minutes,
                               offset % 60);
      } else {
        length = std::snprintf(to, room, "%c%02d:%02d", sign, offset_hours, offset_minutes);
      }
      break;
  }
  // snprintf's count leaves out the terminating null, for which the buffer still needs a byte; a
  // negative count, its error result, becomes 0.
  return length > 0 ? static_cast<std::size_t>(length) : 0;
}

}  // namespace qorvelin::tools
