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
//                        control record, laid side by side for -3 and --year,
//                        as many a row as the width holds
//
// A day's Hebrew text is the format's own: the day numerals, month names and
// year numerals of render's tables, of the date the calendar gives for the
// day, so the view shows what the module writes. It stays in the module's
// Windows-1255 bytes and logical order; the writer converts the whole text.
// Each heading and each day's cell starts with a left-to-right mark, so that
// a bidirectional display keeps the lines left to right and turns only each
// Hebrew word. 56 columns a month, 2 between months: -3 and --year put as
// many side by side as fit the display's width (2 from 114 columns, 3 from
// 172), at most three unless -c asks for another count, and one a row on a
// display narrower than a month. A narrower cell would not do better: three
// months in 80 columns leave a day 3 of them, where its two numbers need 6,
// and two months fit 120 columns as the cells are.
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

// Why a request was refused: its text names no month or year (a bad option
// value, exit status 2), or names one none of whose days the format shows
// (as an input outside its dates, exit status 1).
enum class month_refusal { none, not_a_month, outside };

// What --month, -3 or --year asks for.
struct month_request {
  std::vector<day_span> months;       // in order, the view's months
  std::string asked;                  // as typed, or "today", for messages
  std::string hint;                   // a Gregorian month or year that looks Hebrew; else empty
  std::vector<std::string> left_out;  // days outside the format's, each said once
  month_refusal refusal = month_refusal::none;
};

// The months `o` names (its text in o.month read once: a month or year, a
// month and a year as cal(1) takes them, "12 2026", a word for a day, or
// nothing for `today`). False with the whole message in `problem`, and the
// reason in request.refusal, when it names none, or none of whose days the
// format shows; a day is put into the calendar only once it is known to be
// shown.
bool read_month_request(const options& o, host_day today, month_request& request,
                        std::string& problem);

enum class month_layout { one, three, year };

inline constexpr std::size_t month_block_columns = 56;  // a month's lines, at most
inline constexpr std::size_t month_gap_columns = 2;     // between months side by side

// Everything the view is drawn with besides its months.
struct month_control {
  bool hebrew_months = false;  // months of the Hebrew calendar, headed by their Hebrew names
  bool monday_first = false;
  month_layout layout = month_layout::one;
  host_day marked_day = no_marked_day;  // today, in reverse video
  std::size_t width = 80;  // the display's columns, which no line passes but a month's own
  std::int32_t columns = columns_up_to_three;  // -c: months a row, or how they are fitted
};

// How many months a row of the view holds, for `months` in all: -c's count,
// or as many blocks and gaps as `width` holds (at least one, and without -c
// at most three), never more than there are.
std::size_t months_a_row(const month_control& control, std::size_t months);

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
