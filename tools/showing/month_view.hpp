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
// Hebrew text comes from the format's own fields (width 24: weekday, day
// numeral, month name) and, for years, from its numeral tables, so the view
// shows what the module writes. It stays in the module's Windows-1255 bytes
// and logical order; the caller converts the whole text. Each heading and
// each day's cell starts with a left-to-right mark, so that a bidirectional
// display keeps the lines left to right and turns only each Hebrew word. 56
// columns a month; -3 and --year put three months side by side.
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tools/program/command_line.hpp"
#include "tools/text/text_constants.hpp"

namespace qorvelin::tools {

// The format's field of width 24 for a host day count, in Windows-1255.
using field_function = std::function<bool(std::int64_t count, std::string& field)>;
// A message about the month on standard error, counted as a failed input.
using report_function = std::function<void(const std::string& message)>;

inline constexpr std::int64_t no_marked_day = std::numeric_limits<std::int64_t>::min();

struct month_style {
  bool hebrew_month = false;  // headed by its Hebrew name, then the Gregorian months
  bool monday_first = false;
  bool in_year = false;  // under a year's heading: the month's name without the year
  std::int64_t marked_day = no_marked_day;  // today, in reverse video
};

// The lines of the grid of the days `first` to `last` (host day counts,
// inclusive, within one month), without line ends.
bool month_lines(std::int64_t first, std::int64_t last, const month_style& style,
                 const field_function& field_of, std::vector<std::string>& lines,
                 std::string& problem);

// What --month, -3 or --year asks for, in `text`. Days outside the format's
// dates are left out and reported; so is a month that cannot be read.
void run_month_view(const options& o, const field_function& field_of, const report_function& report,
                    std::string& text);

#if defined(_WIN32)
// The console's mode as it was before --color=auto had it read escape
// sequences, if it did; for every way the program ends.
void restore_console_mode();
#endif

}  // namespace qorvelin::tools
