#pragma once
// Months as grids of weeks, in the manner of cal(1): weeks from Sunday to
// Saturday (or Monday to Sunday), Saturday's cells in brackets, each cell the
// Gregorian day and the Hebrew day numeral. The heading names the month shown
// and the months of the other calendar that it spans:
//
//                       December 2026
//                    כסלו - טבת ה'תשפ"ז
//    Su      Mo      Tu      We      Th      Fr     [Sa    ]
//            ...
//   13 ג'   14 ד'   15 ה'   16 ו'   17 ז'   18 ח'   [19 ט'  ]
//
// The view is a function of its inputs, in three steps:
//
//   read_month_request   the --month, -3 or --year text, read once: the
//                        months asked for (whole months of either calendar),
//                        the hint and the messages about days left out
//   model_of_month       one month as data: the 42 day slots of its six
//                        weeks, each with its Gregorian and Hebrew day
//   month_view_text      the blocks of lines of each month under the one
//                        control record, laid side by side for -3 and --year
//
// A day's Hebrew text is the format's own: the day numerals, month names and
// year numerals of render's tables, of the date the calendar gives for the
// day, so the view shows what the module writes. It stays in the module's
// Windows-1255 bytes and logical order; the writer converts the whole text.
// Each heading and each day's cell starts with a left-to-right mark, so that
// a bidirectional display keeps the lines left to right and turns only each
// Hebrew word. 56 columns a month; -3 and --year put three months side by
// side.
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "calendar/hebrew_date.hpp"
#include "render/host_days.hpp"
#include "tools/program/command_line.hpp"
#include "tools/text/text_constants.hpp"

namespace qorvelin::tools {

inline constexpr host_day no_marked_day = std::numeric_limits<host_day>::min();

// A whole month of either calendar: its first and last host days, inclusive.
// It may reach outside the days the format shows.
struct day_span {
  host_day first = 0, last = 0;
};

// What --month, -3 or --year asks for.
struct month_request {
  std::vector<day_span> months;       // in order, the view's months
  std::string asked;                  // as typed, or "today", for messages
  std::string hint;                   // a Gregorian month that looks Hebrew; else empty
  std::vector<std::string> left_out;  // days outside the format's, each said once
};

// The months `o` names (its text in o.month read once: a month or year, a
// word for a day, or nothing for `today`). False with the whole message in
// `problem` when it names none, or none of whose days the format shows; a
// day is put into the calendar only once it is known to be shown.
bool read_month_request(const options& o, host_day today, month_request& request,
                        std::string& problem);

enum class month_layout { one, three, year };

// Everything the view is drawn with besides its months.
struct month_control {
  bool hebrew_months = false;  // months of the Hebrew calendar, headed by their Hebrew names
  bool monday_first = false;
  month_layout layout = month_layout::one;
  host_day marked_day = no_marked_day;  // today, in reverse video
};

inline constexpr std::size_t days_a_week = 7;
inline constexpr std::size_t month_slots = 6 * days_a_week;

struct day_slot {
  bool shown = false;  // a day of the month the format shows; else a blank slot
  host_day day = 0;
  unsigned gregorian_day = 0;  // [1, 31]
  hebrew_date hebrew{};
};

// One month's days in the weeks of a grid: slot 7w + c is column c of week
// w, the first week's column of the first shown day counted from Sunday, or
// from Monday.
struct month_model {
  std::array<day_slot, month_slots> slots;
  host_day first = 0, last = 0;  // the shown days
};

// `shown` lies within one month and within the format's dates.
month_model model_of_month(day_span shown, bool monday_first);

// The lines of one month's block, without line ends.
std::vector<std::string> month_block(const month_model& month, const month_control& control);

// The whole view, lines ending in "\n".
std::string month_view_text(const month_request& request, const month_control& control);

}  // namespace qorvelin::tools
