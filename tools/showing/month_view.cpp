#include "tools/showing/month_view.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>

#include "render/hebrew_text.hpp"
#include "tools/reading/date_reading.hpp"
#include "tools/reading/gregorian_reading.hpp"
#include "tools/reading/hebrew_reading.hpp"
#include "tools/text/quoting.hpp"
#include "tools/text/text_constants.hpp"

namespace qorvelin::tools {

namespace {

namespace chrono = std::chrono;

constexpr std::size_t cell_width = 8;
constexpr std::size_t grid_width = days_a_week * cell_width;
constexpr std::size_t numeral_width = 3;  // the longest day numeral, ט"ו
constexpr std::size_t months_across = 3;
constexpr std::string_view month_gap = "  ";
constexpr unsigned saturday = 6;  // weekdays counted from Sunday, 0
// Reverse video on and off, as cal(1) marks today.
constexpr std::string_view mark_on = "\x1b[7m";
constexpr std::string_view mark_off = "\x1b[27m";

constexpr const char* weekday_letters[days_a_week] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};

// Reading what is asked for.

chrono::year_month_day gregorian_of(host_day day) {
  return chrono::year_month_day(host_epoch + chrono::days(day));
}

day_span gregorian_month(chrono::year_month month) {
  const host_day first = host_day_count(month / 1);
  return {first, first + static_cast<unsigned>((month / chrono::last).day()) - 1};
}

bool hebrew_leap(std::int32_t year) {
  return hebrew_month_length(year, 13) != 0;
}

// The month codes of a Hebrew year in their order: Tishri to Shevat, Adar or
// Adar I and Adar II, Nisan to Elul.
std::vector<std::int32_t> hebrew_months_of(std::int32_t year) {
  std::vector<std::int32_t> codes = {1, 2, 3, 4, 5};
  if (hebrew_leap(year)) {
    codes.insert(codes.end(), {13, 14});
  } else {
    codes.push_back(6);
  }
  for (std::int32_t code = 7; code <= 12; ++code) codes.push_back(code);
  return codes;
}

struct hebrew_month {
  std::int32_t year = 0, month = 0;
};

// The month before (step -1) or after (+1) in the calendar's order.
hebrew_month hebrew_neighbour(hebrew_month m, int step) {
  const std::vector<std::int32_t> codes = hebrew_months_of(m.year);
  const auto at = std::find(codes.begin(), codes.end(), m.month) - codes.begin() + step;
  if (at < 0) return {m.year - 1, 12};
  if (at >= static_cast<std::ptrdiff_t>(codes.size())) return {m.year + 1, 1};
  return {m.year, codes[static_cast<std::size_t>(at)]};
}

// The days of a Hebrew month, from the calendar's day number of its first
// day: no host day goes into the calendar here, whatever the range.
bool hebrew_month_span(hebrew_month m, day_span& span, std::string& problem) {
  hebrew_date_text date;
  date.year = m.year;
  date.month = m.month;
  date.day = 1;
  day_number first = 0;
  hebrew_date named{};
  if (!resolve_hebrew_date(date, first, named, problem)) return false;
  span.first = host_day_of_day_number(first);
  span.last = span.first + hebrew_month_length(m.year, m.month) - 1;
  return true;
}

// YYYY-MM or YYYY-M, with - or /: the first day of a Gregorian month, read
// as the date reader reads its day 1.
bool gregorian_month_start(std::string_view text, host_day& first, std::string& problem) {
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

// A Gregorian month typed without --hebrew whose year no Gregorian input is
// likely to mean, and which reads as a Hebrew month ("5785-07"): the hint
// the date reader gives such a date.
std::string gregorian_month_hint(std::string_view typed, std::string_view text, host_day first) {
  if (first < first_day_after_year_4000 || first >= first_day_of_year_10000) return "";
  if (!looks_like_hebrew_date(std::string(text) + text[text.find_first_of("-/")] + "1")) return "";
  return quoted(typed) + " looks like a Hebrew date; use --hebrew";
}

// The day a word or no text names ("today", "tomorrow", ""), counted from
// the `today` the view is given, not from the clock read again; it must be a
// day the format shows before its month is looked for.
bool named_day(std::string_view text, host_day today, host_day& day, bool& named) {
  host_day clock_day = 0;
  named = text.empty() || parse_relative_day(text, clock_day);
  const host_day offset = text == "yesterday" ? -1 : text == "tomorrow" ? 1 : 0;
  day = today + offset;
  return !named || host_day_shown(day);
}

bool read_year(const options& o, host_day today, month_request& request, std::string& problem) {
  const bool hebrew = o.kind == input_kind::hebrew_dates;
  std::int32_t year = 0;
  host_day day = 0;
  bool named = false;
  if (!named_day(o.month, today, day, named)) {
    problem = quoted(request.asked) + ": " + outside_range_text();
    return false;
  }
  hebrew_date date{};
  if (named && hebrew) {
    hebrew_date_of_host_day(day, date);
    year = date.year;
  } else if (named) {
    year = static_cast<int>(gregorian_of(day).year());
  } else if (all_digits(o.month)) {
    year = digits_value(o.month);
  } else {
    problem = quoted(o.month) + ": not a year of digits";
    return false;
  }
  if (!hebrew) {
    host_day first = 0;
    if (!gregorian_month_start(std::to_string(year) + "-01", first, problem)) {
      problem = quoted(o.month) + ": not a year of four or five digits";
      return false;
    }
    if (year > static_cast<int>(chrono::year::max())) {  // past <chrono>'s years, and the format's
      problem = quoted(request.asked) + ": " + outside_range_text();
      return false;
    }
    for (unsigned m = 1; m <= 12; ++m) {
      request.months.push_back(gregorian_month(chrono::year(year) / chrono::month(m)));
    }
    return true;
  }
  for (const std::int32_t code : hebrew_months_of(year)) {
    day_span span;
    if (!hebrew_month_span({year, code}, span, problem)) {
      problem = quoted(o.month) + ": " + problem;
      return false;
    }
    request.months.push_back(span);
  }
  return true;
}

bool read_months(const options& o, host_day today, month_request& request, std::string& problem) {
  const bool hebrew = o.kind == input_kind::hebrew_dates;
  host_day day = 0;
  bool named = false;
  if (!named_day(o.month, today, day, named)) {
    problem = quoted(request.asked) + ": " + outside_range_text();
    return false;
  }
  const int around = o.three_months ? 1 : 0;
  if (hebrew) {
    hebrew_month month;
    if (named) {
      hebrew_date date{};
      hebrew_date_of_host_day(day, date);
      month = {date.year, date.month};
    } else {
      hebrew_date_text date;
      if (!parse_hebrew_month(o.month, o.millennium, date, problem)) {
        problem = quoted(o.month) + ": " + problem;
        return false;
      }
      month = {date.year, date.month};
    }
    for (int step = -around; step <= around; ++step) {
      day_span span;
      const hebrew_month shown = step == 0 ? month : hebrew_neighbour(month, step);
      if (!hebrew_month_span(shown, span, problem)) {
        problem = quoted(o.month) + ": " + problem;
        return false;
      }
      request.months.push_back(span);
    }
    return true;
  }
  if (!named) {
    if (!gregorian_month_start(o.month, day, problem)) {
      problem = quoted(o.month) + ": " + problem;
      return false;
    }
    if (o.kind == input_kind::dates) request.hint = gregorian_month_hint(o.month, o.month, day);
    // A month whose view (with -3, its neighbours) holds no shown day; and
    // <chrono>'s years end at 32767, past which it would show another.
    if (day < first_shown_host_day - 31 || day > last_shown_host_day + 31) {
      problem = quoted(request.asked) + ": " + outside_range_text();
      return false;
    }
  }
  const chrono::year_month_day date = gregorian_of(day);
  const chrono::year_month month = date.year() / date.month();
  for (int step = -around; step <= around; ++step) {
    request.months.push_back(gregorian_month(month + chrono::months(step)));
  }
  return true;
}

// Drawing.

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

void append_packed(std::string& text, packed_text packed) {
  for (std::int32_t i = 0; i < packed.length; ++i) {
    text += static_cast<char>(packed.bytes >> (8 * i));
  }
}

// The year numeral as the format writes it in full. From the year 23000 on
// the format writes none: the digits then, in headings as in the year's.
std::string year_text(std::int32_t year) {
  const packed_text numeral = pack_year_numeral(year);
  if (numeral.length == 0) return std::to_string(year);
  std::string text;
  append_packed(text, numeral);
  return text;
}

std::string month_name_text(std::int32_t code) {
  std::string text;
  append_packed(text, month_name_texts[static_cast<std::size_t>(code - 1)]);
  return text;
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

// "כסלו - טבת ה'תשפ"ז", or "אלול ה'תשפ"ו - תשרי ה'תשפ"ז" across a new year.
std::string hebrew_heading(const month_model& month, bool with_year) {
  std::string heading;
  const hebrew_date* before = nullptr;
  for (const day_slot& slot : month.slots) {
    if (!slot.shown) continue;
    const hebrew_date& date = slot.hebrew;
    if (before != nullptr && date.month == before->month) continue;
    if (before != nullptr) {
      if (date.year != before->year) heading += " " + year_text(before->year);
      heading += " - ";
    }
    heading += month_name_text(date.month);
    before = &date;
  }
  if (with_year && before != nullptr) heading += " " + year_text(before->year);
  return heading;
}

// A cell of 8 columns: the mark, blank or "[", the Gregorian day in two
// columns, a blank, the numeral in three, blank or "]".
void append_cell(std::string& line, bool is_saturday, const day_slot& slot, bool marked) {
  char number[4];
  std::snprintf(number, sizeof number, "%2u", slot.gregorian_day);
  std::string numeral;
  append_packed(numeral, pack_day_numeral(slot.hebrew.day));
  line += left_to_right_mark;
  line += is_saturday ? '[' : ' ';
  if (marked) line += mark_on;
  line += number;
  line += ' ';
  line += numeral;
  if (marked) line += mark_off;
  if (numeral.size() < numeral_width) line.append(numeral_width - numeral.size(), ' ');
  line += is_saturday ? ']' : ' ';
}

// The blocks of a row of months, side by side.
void append_side_by_side(const std::vector<std::vector<std::string>>& blocks, std::string& text) {
  std::size_t height = 0;
  for (const auto& lines : blocks) height = std::max(height, lines.size());
  for (std::size_t row = 0; row < height; ++row) {
    std::string line;
    for (std::size_t m = 0; m < blocks.size(); ++m) {
      if (m > 0) {
        line.append(grid_width - columns(blocks[m - 1].size() > row ? blocks[m - 1][row] : ""),
                    ' ');
        line += month_gap;
      }
      if (blocks[m].size() > row) line += blocks[m][row];
    }
    trim_right(line);
    text += line + "\n";
  }
}

// "2027" over "ה'תשפ"ז - ה'תשפ"ח", or with --hebrew "ה'תשפ"ד" over "2023 - 2024":
// the years of the first and last days shown.
std::vector<std::string> year_heading(host_day first, host_day last, bool hebrew) {
  const int gregorian_first = static_cast<int>(gregorian_of(first).year());
  const int gregorian_last = static_cast<int>(gregorian_of(last).year());
  std::string gregorian = std::to_string(gregorian_first);
  if (gregorian_last != gregorian_first) gregorian += " - " + std::to_string(gregorian_last);
  hebrew_date from{}, to{};
  hebrew_date_of_host_day(first, from);
  hebrew_date_of_host_day(last, to);
  std::string hebrew_years = year_text(from.year);
  if (to.year != from.year) hebrew_years += " - " + year_text(to.year);
  if (hebrew) return {hebrew_years, gregorian};
  return {gregorian, hebrew_years};
}

}  // namespace

bool read_month_request(const options& o, host_day today, month_request& request,
                        std::string& problem) {
  request = {};
  request.asked = o.month.empty() ? std::string("today") : o.month;
  if (!(o.year_view ? read_year(o, today, request, problem)
                    : read_months(o, today, request, problem))) {
    request.months.clear();
    return false;
  }
  if (request.months.back().last < first_shown_host_day ||
      request.months.front().first > last_shown_host_day) {
    problem = quoted(request.asked) + ": " + outside_range_text();
    request.months.clear();
    return false;
  }
  if (request.months.front().first < first_shown_host_day) {
    request.left_out.push_back(
        quoted(request.asked) +
        ": the days before 1 January 1582 are outside the dates the format shows");
  }
  if (request.months.back().last > last_shown_host_day) {
    request.left_out.push_back(
        quoted(request.asked) +
        ": the days after 29 Tishri 23761 are outside the dates the format shows");
  }
  return true;
}

month_model model_of_month(day_span shown, bool monday_first) {
  month_model month;
  month.first = shown.first;
  month.last = shown.last;
  const unsigned week_start = monday_first ? 1 : 0;
  const unsigned first_weekday =
      chrono::weekday(host_epoch + chrono::days(shown.first)).c_encoding();
  const unsigned first_column = (first_weekday + days_a_week - week_start) % days_a_week;
  for (host_day day = shown.first; day <= shown.last; ++day) {
    day_slot& slot = month.slots[first_column + static_cast<std::size_t>(day - shown.first)];
    slot.shown = hebrew_date_of_host_day(day, slot.hebrew);
    slot.day = day;
    slot.gregorian_day = static_cast<unsigned>(gregorian_of(day).day());
  }
  return month;
}

std::vector<std::string> month_block(const month_model& month, const month_control& control) {
  const bool in_year = control.layout == month_layout::year;
  const std::string hebrew = hebrew_heading(month, !(in_year && control.hebrew_months));
  const std::string gregorian = gregorian_heading(
      gregorian_of(month.first), gregorian_of(month.last), !(in_year && !control.hebrew_months));
  std::vector<std::string> lines;
  lines.push_back(centred(control.hebrew_months ? hebrew : gregorian, grid_width));
  lines.push_back(centred(control.hebrew_months ? gregorian : hebrew, grid_width));

  const unsigned week_start = control.monday_first ? 1 : 0;
  std::string line;
  for (unsigned column = 0; column < days_a_week; ++column) {
    const unsigned weekday = (week_start + column) % days_a_week;
    line += weekday == saturday ? "[" : " ";
    line += weekday_letters[weekday];
    line += weekday == saturday ? "    ]" : "     ";
  }
  trim_right(line);
  lines.push_back(line);

  bool started = false;
  for (std::size_t week = 0; week < month_slots / days_a_week; ++week) {
    line.clear();
    bool any = false;
    for (std::size_t column = 0; column < days_a_week; ++column) {
      const day_slot& slot = month.slots[week * days_a_week + column];
      if (!slot.shown) {
        if (started) break;
        line.append(cell_width, ' ');
        continue;
      }
      started = any = true;
      append_cell(line, (week_start + column) % days_a_week == saturday, slot,
                  slot.day == control.marked_day);
    }
    if (!any) {
      if (started) break;
      continue;
    }
    trim_right(line);
    lines.push_back(line);
  }
  return lines;
}

std::string month_view_text(const month_request& request, const month_control& control) {
  const bool year = control.layout == month_layout::year;
  std::vector<std::vector<std::string>> row;
  std::string grids;
  const auto flush_row = [&] {
    if (year && !grids.empty()) grids += "\n";
    append_side_by_side(row, grids);
    row.clear();
  };
  host_day first_shown = 0, last_shown = 0;
  for (const day_span& m : request.months) {
    const day_span shown{std::max(m.first, first_shown_host_day),
                         std::min(m.last, last_shown_host_day)};
    if (shown.first > shown.last) continue;
    if (row.empty() && grids.empty()) first_shown = shown.first;
    last_shown = shown.last;
    row.push_back(month_block(model_of_month(shown, control.monday_first), control));
    if (row.size() == months_across) flush_row();
  }
  if (!row.empty()) flush_row();
  if (!year || grids.empty()) return grids;
  std::string text;
  const std::size_t width = months_across * grid_width + (months_across - 1) * month_gap.size();
  for (const std::string& line : year_heading(first_shown, last_shown, control.hebrew_months)) {
    text += centred(line, width) + "\n";
  }
  return text + "\n" + grids;
}

}  // namespace qorvelin::tools
