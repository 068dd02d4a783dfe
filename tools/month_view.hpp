#pragma once
// A month as a grid of weeks, in the manner of cal(1): weeks from Sunday to
// Saturday, Saturday's cells in brackets, each cell the Gregorian day and the
// Hebrew day numeral. The heading names the month shown and the months of the
// other calendar that it spans:
//
//                       December 2026
//                    כסלו - טבת ה'תשפ"ז
//    Su      Mo      Tu      We      Th      Fr     [Sa    ]
//            ...
//   13 ג'   14 ד'   15 ה'   16 ו'   17 ז'   18 ח'   [19 ט'  ]
//
// Hebrew text comes from the format's own fields (width 24: weekday, day
// numeral, month name, year), so the view shows what the module writes, and
// stays in the module's Windows-1255 bytes and logical order; the caller
// converts the whole text. 56 columns wide.
#include <cstdint>
#include <functional>
#include <string>

#include "tools/command_line.hpp"

namespace qorvelin::tools {

// The format's field of width 24 for a host day count, in Windows-1255.
using field_function = std::function<bool(std::int64_t count, std::string& field)>;
// A message about the month on standard error, counted as a failed input.
using report_function = std::function<void(const std::string& message)>;

// What --month asks for, in `text`; nothing there for a month that cannot be
// shown, which is reported.
void run_month_view(const options& o, const field_function& field_of, const report_function& report,
                    std::string& text);

// The grid of the days `first` to `last` (host day counts, inclusive). With
// `hebrew_month` the month shown is a Hebrew one, headed by its Hebrew name
// and year and the Gregorian months it spans; otherwise a Gregorian month
// headed by its name and year and the Hebrew months it spans.
bool month_view_text(std::int64_t first, std::int64_t last, bool hebrew_month,
                     const field_function& field_of, std::string& text, std::string& problem);

}  // namespace qorvelin::tools
