#include "tools/showing/month_view.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX  // std::max and std::min, not the macros
#endif
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "calendar/hebrew_date.hpp"
#include "render/hebrew_numerals.hpp"
#include "render/hebrew_text.hpp"
#include "render/host_days.hpp"
#include "tools/reading/date_reading.hpp"
#include "tools/reading/gregorian_reading.hpp"
#include "tools/reading/hebrew_reading.hpp"
#include "tools/text/quoting.hpp"
#include "tools/text/text_constants.hpp"

namespace qorvelin::tools {

namespace {

namespace chrono = std::chrono;

constexpr std::size_t cell_width = 8;
constexpr std::size_t grid_width = 7 * cell_width;
constexpr std::size_t numeral_width = 3;  // the longest day numeral, ט"ו
constexpr std::size_t months_across = 3;
constexpr std::string_view month_gap = "  ";
// Reverse video on and off, as cal(1) marks today.
constexpr std::string_view mark_on = "\x1b[7m";
constexpr std::string_view mark_off = "\x1b[27m";

constexpr host_day first_shown_day = first_shown_host_day;
constexpr host_day last_shown_day = last_shown_host_day;

constexpr const char* weekday_letters[7] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};

chrono::year_month_day gregorian_of(std::int64_t count) {
  return chrono::year_month_day(host_epoch + chrono::days(count));
}

// All zero for a day before or after the calendar's: its year 0 is then
// refused.
hebrew_date hebrew_of(std::int64_t count) {
  hebrew_date date{};
  hebrew_date_in_calendar(count, date);
  return date;
}

struct day_span {
  std::int64_t first, last;
};

// The month of either calendar that holds `count`.
day_span month_of(std::int64_t count, bool hebrew) {
  if (hebrew) {
    const hebrew_date date = hebrew_of(count);
    const std::int64_t first = count - (date.day - 1);
    return {first, first + hebrew_month_length(date.year, date.month) - 1};
  }
  const chrono::year_month_day date = gregorian_of(count);
  const std::int64_t first = count - (static_cast<unsigned>(date.day()) - 1);
  return {first,
          first + static_cast<unsigned>((date.year() / date.month() / chrono::last).day()) - 1};
}

// The day numeral and month name of a width-24 field: its second and third
// words (weekday, day numeral, month name, year).
void words_of(std::string_view field, std::string& numeral, std::string& month) {
  std::string_view words[3];
  std::size_t found = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= field.size() && found < 3; ++i) {
    if (i == field.size() || field[i] == ' ') {
      if (i > start) words[found++] = field.substr(start, i - start);
      start = i + 1;
    }
  }
  numeral = words[1];
  month = words[2];
}

// The year numeral as the module writes it in full; the field of a long Adar
// day may have dropped its thousands letter. From the year 23000 on the
// format writes none: the digits then, in headings as in the year's.
std::string year_text(std::int32_t year) {
  const packed_text numeral = pack_year_numeral(year);
  if (numeral.length == 0) return std::to_string(year);
  std::string text;
  for (std::int32_t i = 0; i < numeral.length; ++i) {
    text += static_cast<char>(numeral.bytes >> (8 * i));
  }
  return text;
}

void append_year(std::string& heading, std::int32_t year) {
  heading += " " + year_text(year);
}

// Columns on a display: the mark and the escape sequences take none.
std::size_t columns(std::string_view line) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\x1b') {
      while (i < line.size() && !(line[i] >= 'a' && line[i] <= 'z')) ++i;
    } else if (line[i] != left_to_right_mark) {
      ++count;
    }
  }
  return count;
}

std::string centred(const std::string& line, std::size_t width) {
  const std::size_t length = columns(line);
  const std::size_t indent = length < width ? (width - length) / 2 : 0;
  return left_to_right_mark + std::string(indent, ' ') + line;
}

void trim_right(std::string& line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
}

std::string gregorian_heading(chrono::year_month_day from, chrono::year_month_day to,
                              bool with_year) {
  const auto name = [](chrono::year_month_day d) {
    return std::string(gregorian_month_names[static_cast<unsigned>(d.month()) - 1]);
  };
  const auto year = [](chrono::year_month_day d) {
    return " " + std::to_string(static_cast<int>(d.year()));
  };
  if (from.year() == to.year() && from.month() == to.month()) {
    return name(from) + (with_year ? year(from) : "");
  }
  if (from.year() == to.year()) return name(from) + " - " + name(to) + year(to);
  return name(from) + year(from) + " - " + name(to) + year(to);
}

// A cell of 8 columns: the mark, blank or "[", the Gregorian day in two
// columns, a blank, the numeral in three, blank or "]".
void append_cell(std::string& line, bool saturday, unsigned gregorian_day,
                 const std::string& numeral, bool marked) {
  char number[4];
  std::snprintf(number, sizeof number, "%2u", gregorian_day);
  line += left_to_right_mark;
  line += saturday ? '[' : ' ';
  if (marked) line += mark_on;
  line += number;
  line += ' ';
  line += numeral;
  if (marked) line += mark_off;
  if (numeral.size() < numeral_width) line.append(numeral_width - numeral.size(), ' ');
  line += saturday ? ']' : ' ';
}

// The grid's lines of each month of a row, side by side.
void append_side_by_side(const std::vector<std::vector<std::string>>& months, std::string& text) {
  std::size_t height = 0;
  for (const auto& lines : months) height = std::max(height, lines.size());
  for (std::size_t row = 0; row < height; ++row) {
    std::string line;
    for (std::size_t m = 0; m < months.size(); ++m) {
      if (m > 0) {
        line.append(grid_width - columns(months[m - 1].size() > row ? months[m - 1][row] : ""),
                    ' ');
        line += month_gap;
      }
      if (months[m].size() > row) line += months[m][row];
    }
    trim_right(line);
    text += line + "\n";
  }
}

#if defined(_WIN32)
// A handle of our own on the console whose mode hebdate changed, as closing
// standard output may close that one before the mode is put back.
HANDLE changed_console = nullptr;
DWORD console_mode_before = 0;
#endif

// A terminal that shows the reverse video: on Windows a console, once told
// to read escape sequences.
bool shown_terminal() {
#if defined(_WIN32)
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (!GetConsoleMode(output, &mode)) return false;  // a pipe or a file
  if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) return true;
  const HANDLE process = GetCurrentProcess();
  HANDLE console = nullptr;
  if (!DuplicateHandle(process, output, process, &console, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
    return false;
  }
  if (!SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
    CloseHandle(console);  // an older console: no marks
    return false;
  }
  console_mode_before = mode;
  changed_console = console;
  return true;
#else
  return isatty(STDOUT_FILENO) != 0;
#endif
}

// YYYY-MM or YYYY-M, with - or /: the first day of a Gregorian month, read
// as the date reader reads its day 1.
bool gregorian_month_start(std::string_view text, std::int64_t& first, std::string& problem) {
  const std::size_t separator = text.find_first_of("-/");
  if (separator != std::string_view::npos &&
      parse_gregorian_date(std::string(text) + text[separator] + "1", first, problem)) {
    return true;
  }
  if (separator == std::string_view::npos || !problem.starts_with("no month")) {
    problem = "not a month of the form YYYY-MM";
  }
  return false;
}

bool first_day_of(const hebrew_date_text& date, std::int64_t& first, std::string& problem) {
  day_number number = 0;
  hebrew_date found{};
  if (!resolve_hebrew_date(date, number, found, problem)) return false;
  first = host_day_of_day_number(number);
  return true;
}

// YEAR-MM with a month code, or a month and year in words: its first day.
bool hebrew_month_start(std::string_view text, std::int32_t millennium, std::int64_t& first,
                        std::string& problem) {
  hebrew_date_text date;
  if (!parse_hebrew_month(text, millennium, date, problem)) return false;
  date.day = 1;
  return first_day_of(date, first, problem);
}

std::int32_t year_of(std::int64_t count, bool hebrew) {
  return hebrew ? hebrew_of(count).year : static_cast<std::int32_t>(gregorian_year_of(count));
}

// A year of digits (or today's): its first day, 1 January or 1 Tishri.
bool year_start(std::string_view text, bool hebrew, std::int64_t today, std::int64_t& first,
                std::string& problem) {
  std::int64_t day = today;
  std::string year;
  if (all_digits(text)) {
    year = text;
  } else if (text.empty() || parse_relative_day(text, day)) {
    year = std::to_string(year_of(day, hebrew));
  } else {
    problem = "not a year of digits";
    return false;
  }
  if (!hebrew) {
    if (gregorian_month_start(year + "-01", first, problem)) return true;
    problem = "not a year of four or five digits";
    return false;
  }
  hebrew_date_text date;
  date.year = digits_value(year);
  date.month = 1;
  date.day = 1;
  return first_day_of(date, first, problem);
}

// The months the options name, before the format's range is applied.
bool months_asked(const options& o, std::int64_t today, std::vector<day_span>& months,
                  std::string& problem) {
  const bool hebrew = o.kind == input_kind::hebrew_dates;
  std::int64_t first = today;
  if (o.year_view) {
    if (!year_start(o.month, hebrew, today, first, problem)) return false;
    const std::int32_t year = year_of(first, hebrew);
    for (day_span m = month_of(first, hebrew); year_of(m.first, hebrew) == year;
         m = month_of(m.last + 1, hebrew)) {
      months.push_back(m);
    }
    return true;
  }
  if (!o.month.empty() && !parse_relative_day(o.month, first)) {
    const bool found = hebrew ? hebrew_month_start(o.month, o.millennium, first, problem)
                              : gregorian_month_start(o.month, first, problem);
    if (!found) return false;
  }
  const day_span month = month_of(first, hebrew);
  if (o.three_months) months.push_back(month_of(month.first - 1, hebrew));
  months.push_back(month);
  if (o.three_months) months.push_back(month_of(month.last + 1, hebrew));
  return true;
}

// "2027" over "ה'תשפ"ז - ה'תשפ"ח", or with --hebrew "ה'תשפ"ד" over "2023 - 2024".
std::vector<std::string> year_heading(const std::vector<day_span>& months, bool hebrew) {
  const std::int64_t first = months.front().first;
  const std::int64_t last = months.back().last;
  const int gregorian_first = static_cast<int>(gregorian_of(first).year());
  const int gregorian_last = static_cast<int>(gregorian_of(last).year());
  std::string gregorian = std::to_string(gregorian_first);
  if (gregorian_last != gregorian_first) gregorian += " - " + std::to_string(gregorian_last);
  std::string hebrew_years = year_text(hebrew_of(first).year);
  if (hebrew_of(last).year != hebrew_of(first).year) {
    hebrew_years += " - " + year_text(hebrew_of(last).year);
  }
  if (hebrew) return {hebrew_years, gregorian};
  return {gregorian, hebrew_years};
}

}  // namespace

#if defined(_WIN32)
void restore_console_mode() {
  if (changed_console == nullptr) return;
  SetConsoleMode(changed_console, console_mode_before);
  CloseHandle(changed_console);
  changed_console = nullptr;
}
#endif

bool month_lines(std::int64_t first, std::int64_t last, const month_style& style,
                 const field_function& field_of, std::vector<std::string>& lines,
                 std::string& problem) {
  struct day {
    hebrew_date date;
    std::string numeral, month;
  };
  std::vector<day> days;
  std::string field;
  for (std::int64_t count = first; count <= last; ++count) {
    if (!field_of(count, field)) {
      problem = "no field for the day " + iso_date_of_host_day(count);
      return false;
    }
    day d{hebrew_of(count), {}, {}};
    words_of(field, d.numeral, d.month);
    days.push_back(std::move(d));
  }

  // "כסלו - טבת ה'תשפ"ז", or "אלול ה'תשפ"ו - תשרי ה'תשפ"ז" across a new year.
  std::string hebrew_heading;
  for (std::size_t i = 0; i < days.size(); ++i) {
    if (i > 0 && days[i].date.month == days[i - 1].date.month) continue;
    if (i > 0) {
      if (days[i].date.year != days[i - 1].date.year) {
        append_year(hebrew_heading, days[i - 1].date.year);
      }
      hebrew_heading += " - ";
    }
    hebrew_heading += days[i].month;
  }
  if (!(style.in_year && style.hebrew_month)) append_year(hebrew_heading, days.back().date.year);
  const std::string gregorian = gregorian_heading(gregorian_of(first), gregorian_of(last),
                                                  !(style.in_year && !style.hebrew_month));
  lines.push_back(centred(style.hebrew_month ? hebrew_heading : gregorian, grid_width));
  lines.push_back(centred(style.hebrew_month ? gregorian : hebrew_heading, grid_width));

  const unsigned week_start = style.monday_first ? 1 : 0;
  std::string line;
  for (unsigned column = 0; column < 7; ++column) {
    const unsigned weekday = (week_start + column) % 7;  // 0 = Sunday
    line += weekday == 6 ? "[" : " ";
    line += weekday_letters[weekday];
    line += weekday == 6 ? "    ]" : "     ";
  }
  trim_right(line);
  lines.push_back(line);

  const unsigned first_weekday = chrono::weekday(host_epoch + chrono::days(first)).c_encoding();
  const unsigned first_column = (first_weekday + 7 - week_start) % 7;
  line.assign(cell_width * first_column, ' ');
  for (std::size_t i = 0; i < days.size(); ++i) {
    const std::int64_t count = first + static_cast<std::int64_t>(i);
    const unsigned weekday = (first_weekday + i) % 7;
    append_cell(line, weekday == 6, static_cast<unsigned>(gregorian_of(count).day()),
                days[i].numeral, count == style.marked_day);
    if ((first_column + i) % 7 == 6 || i + 1 == days.size()) {
      trim_right(line);
      lines.push_back(line);
      line.clear();
    }
  }
  return true;
}

void run_month_view(const options& o, const field_function& field_of, const report_function& report,
                    std::string& text) {
  const std::int64_t today = local_today();
  std::vector<day_span> months;
  std::string problem;
  if (!months_asked(o, today, months, problem)) {
    report(quoted(o.month) + ": " + problem);
    return;
  }
  const std::string asked = o.month.empty() ? std::string("today") : o.month;
  if (months.back().last < first_shown_day || months.front().first > last_shown_day) {
    report(quoted(asked) + ": " + outside_range_text());
    return;
  }
  if (months.front().first < first_shown_day) {
    report(quoted(asked) +
           ": the days before 1 January 1582 are outside the dates the format shows");
  }
  if (months.back().last > last_shown_day) {
    report(quoted(asked) +
           ": the days after 29 Tishri 23761 are outside the dates the format shows");
  }

  month_style style;
  style.hebrew_month = o.kind == input_kind::hebrew_dates;
  style.monday_first = o.monday_first;
  style.in_year = o.year_view;
  const bool marks =
      o.color == color_when::always || (o.color == color_when::terminal && shown_terminal());
  if (marks) style.marked_day = today;

  std::vector<std::vector<std::string>> row;
  std::string grids;
  const auto flush_row = [&] {
    if (o.year_view && !grids.empty()) grids += "\n";
    append_side_by_side(row, grids);
    row.clear();
  };
  for (const day_span& m : months) {
    const std::int64_t first = std::max(m.first, first_shown_day);
    const std::int64_t last = std::min(m.last, last_shown_day);
    if (first > last) continue;
    row.emplace_back();
    if (!month_lines(first, last, style, field_of, row.back(), problem)) {
      report(quoted(asked) + ": " + problem);
      return;
    }
    if (row.size() == months_across) flush_row();
  }
  if (!row.empty()) flush_row();
  if (o.year_view) {
    const std::size_t width = months_across * grid_width + (months_across - 1) * month_gap.size();
    for (std::string line : year_heading(months, style.hebrew_month)) {
      text += centred(line, width) + "\n";
    }
    text += "\n";
  }
  text += grids;
}

}  // namespace qorvelin::tools
