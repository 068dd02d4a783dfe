#include "tools/showing/month_view.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <utility>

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
static_assert(grid_width == month_block_columns);
constexpr std::size_t numeral_width = 3;                  // the longest day numeral, ט"ו
constexpr std::size_t most_months_across_by_default = 3;  // as cal(1) lays out a year
constexpr std::string_view month_gap = "  ";
static_assert(month_gap.size() == month_gap_columns);
constexpr unsigned saturday = 6;  // weekdays counted from Sunday, 0
// Reverse video on and off, as cal(1) marks today.
constexpr std::string_view mark_on = "\x1b[7m";
constexpr std::string_view mark_off = "\x1b[27m";

constexpr const char* weekday_letters[days_a_week] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};

// Reading what is asked for.

// A refusal of `request`, and false: the message, and why.
bool refuse(month_request& request, month_refusal why, std::string& problem, std::string message) {
  request.refusal = why;
  problem = std::move(message);
  return false;
}

bool hebrew_year_in_calendar(std::int32_t year) {
  return year >= first_hebrew_year && year <= last_hebrew_year;
}

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A Gregorian month's English name or its first three letters, in any case:
// 1 to 12, else 0.
unsigned gregorian_month_named(std::string_view name) {
  if (name.size() < 3) return 0;
  for (unsigned m = 0; m < 12; ++m) {
    const std::string_view full = gregorian_month_names[m];
    if (name.size() != 3 && name.size() != full.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) same = lower(name[i]) == lower(full[i]);
    if (same) return m + 1;
  }
  return 0;
}

// cal(1)'s month and year, "12 2026" or "Dec 2026", as the month text the
// readers take: YYYY-MM, or with --hebrew "7 5785" as YEAR-MM (a Hebrew
// month's name and year, "Nisan 5785", they read as it is). Other texts as
// they are.
std::string month_text(std::string_view typed, bool hebrew) {
  const std::size_t blank = typed.rfind(' ');
  if (blank == std::string_view::npos) return std::string(typed);
  const std::string_view month = trimmed(typed.substr(0, blank));
  const std::string_view year = typed.substr(blank + 1);
  if (!all_digits(year)) return std::string(typed);
  if (all_digits(month) && month.size() <= 2) return std::string(year) + "-" + std::string(month);
  if (hebrew) return std::string(typed);
  const unsigned named = gregorian_month_named(month);
  if (named == 0) return std::string(typed);
  return std::string(year) + "-" + std::to_string(named);
}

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
    return refuse(request, month_refusal::outside, problem,
                  quoted(request.asked) + ": " + outside_range_text());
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
    return refuse(request, month_refusal::not_a_month, problem,
                  quoted(o.month) + ": not a year of digits");
  }
  if (!hebrew) {
    host_day first = 0;
    if (!gregorian_month_start(std::to_string(year) + "-01", first, problem)) {
      return refuse(request, month_refusal::not_a_month, problem,
                    quoted(o.month) + ": not a year of four or five digits");
    }
    if (year > static_cast<int>(chrono::year::max())) {  // past <chrono>'s years, and the format's
      return refuse(request, month_refusal::outside, problem,
                    quoted(request.asked) + ": " + outside_range_text());
    }
    // A year no Gregorian input is likely to mean, typed without --hebrew,
    // as the date reader hints at a date in it.
    if (!named && o.kind == input_kind::dates && first >= first_day_after_year_4000 &&
        first < first_day_of_year_10000 && looks_like_hebrew_date(o.month + "-01-01")) {
      request.hint = quoted(o.month) + " looks like a Hebrew year; use --hebrew";
    }
    for (unsigned m = 1; m <= 12; ++m) {
      request.months.push_back(gregorian_month(chrono::year(year) / chrono::month(m)));
    }
    return true;
  }
  for (const std::int32_t code : hebrew_months_of(year)) {
    day_span span;
    if (!hebrew_month_span({year, code}, span, problem)) {  // a year outside the calendar's
      return refuse(request, month_refusal::outside, problem, quoted(o.month) + ": " + problem);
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
    return refuse(request, month_refusal::outside, problem,
                  quoted(request.asked) + ": " + outside_range_text());
  }
  const std::string text = named ? o.month : month_text(o.month, hebrew);
  const int around = o.three_months ? 1 : 0;
  if (hebrew) {
    hebrew_month month;
    if (named) {
      hebrew_date date{};
      hebrew_date_of_host_day(day, date);
      month = {date.year, date.month};
    } else {
      hebrew_date_text date;
      if (!parse_hebrew_month(text, o.millennium, date, problem)) {
        return refuse(request, month_refusal::not_a_month, problem,
                      quoted(o.month) + ": " + problem);
      }
      month = {date.year, date.month};
    }
    for (int step = -around; step <= around; ++step) {
      day_span span;
      const hebrew_month shown = step == 0 ? month : hebrew_neighbour(month, step);
      if (!hebrew_month_span(shown, span, problem)) {
        // No such month in its year names none; a year outside the
        // calendar's is outside the format's too.
        return refuse(request,
                      hebrew_year_in_calendar(shown.year) ? month_refusal::not_a_month
                                                          : month_refusal::outside,
                      problem, quoted(o.month) + ": " + problem);
      }
      request.months.push_back(span);
    }
    return true;
  }
  if (!named) {
    if (!gregorian_month_start(text, day, problem)) {
      return refuse(request, month_refusal::not_a_month, problem, quoted(o.month) + ": " + problem);
    }
    if (o.kind == input_kind::dates) request.hint = gregorian_month_hint(o.month, text, day);
    // A month whose view (with -3, its neighbours) holds no shown day; and
    // <chrono>'s years end at 32767, past which it would show another.
    if (day < first_shown_host_day - 31 || day > last_shown_host_day + 31) {
      return refuse(request, month_refusal::outside, problem,
                    quoted(request.asked) + ": " + outside_range_text());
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
    request.months.clear();
    return refuse(request, month_refusal::outside, problem,
                  quoted(request.asked) + ": " + outside_range_text());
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

std::size_t months_a_row(const month_control& control, std::size_t months) {
  std::size_t across = 0;
  if (control.columns > 0) {
    across = static_cast<std::size_t>(control.columns);
  } else {
    // n blocks and the n - 1 gaps between them in the width.
    across = std::max<std::size_t>(
        1, (control.width + month_gap.size()) / (grid_width + month_gap.size()));
    if (control.columns == columns_up_to_three) {
      across = std::min(across, most_months_across_by_default);
    }
  }
  return std::max<std::size_t>(1, std::min(across, months));
}

std::string month_view_text(const month_request& request, const month_control& control) {
  const bool year = control.layout == month_layout::year;
  std::vector<month_model> months;
  for (const day_span& m : request.months) {
    const day_span shown{std::max(m.first, first_shown_host_day),
                         std::min(m.last, last_shown_host_day)};
    if (shown.first <= shown.last) months.push_back(model_of_month(shown, control.monday_first));
  }
  if (months.empty()) return "";
  // The blocks laid in rows, a blank line between two rows.
  const std::size_t across = months_a_row(control, months.size());
  std::string grids;
  std::vector<std::vector<std::string>> row;
  for (std::size_t i = 0; i < months.size(); ++i) {
    row.push_back(month_block(months[i], control));
    if (row.size() == across || i + 1 == months.size()) {
      if (!grids.empty()) grids += "\n";
      append_side_by_side(row, grids);
      row.clear();
    }
  }
  if (!year) return grids;
  // The year's heading centred over a row of blocks.
  std::string text;
  const std::size_t width = across * grid_width + (across - 1) * month_gap.size();
  for (const std::string& line :
       year_heading(months.front().first, months.back().last, control.hebrew_months)) {
    text += centred(line, width) + "\n";
  }
  return text + "\n" + grids;
}

}  // namespace qorvelin::tools
