/*
 * Lays out one Gregorian or Hebrew month as a grid of weeks with the days of both calendars.
 * run_month_view turns the request into a first and a last host day count, checks both against the
 * format's range and hands the span to month_view_text. That collects a record for each day,
 * splitting the format's field into words, then builds both headings and the weeks from the
 * records. Failures travel back as a `problem` text, and run_month_view alone reports them.
 */
#include "tools/month_view.hpp"

#include <chrono>
#include <cstdio>
#include <string_view>
#include <vector>

#include "calendar/hebrew_date.hpp"
#include "render/hebdate_format.hpp"
#include "tools/hebrew_input.hpp"
#include "tools/inputs.hpp"
#include "tools/quoting.hpp"

namespace qorvelin::tools {

namespace {

namespace chrono = std::chrono;

// A cell is a blank or bracket, two digits, a blank, three columns of numeral and a blank or
// bracket: 1 + 2 + 1 + 3 + 1 = 8.
constexpr std::size_t cell_width = 8;
constexpr std::size_t grid_width = 7 * cell_width;
constexpr std::size_t numeral_width = 3;  // the longest day numeral, ט"ו

constexpr const char* gregorian_months[12] = {"January",   "February", "March",    "April",
                                              "May",       "June",     "July",     "August",
                                              "September", "October",  "November", "December"};

// Words of a width-24 field: weekday, day numeral, month name, and the year
// unless the field has no room or no text for it.
struct field_words {
  std::string day, month, year;
};

field_words words_of(std::string_view field) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  // Runs one step past the end so that the last word is closed like the others; `i > start` drops
  // the empty words between repeated blanks.
  for (std::size_t i = 0; i <= field.size(); ++i) {
    if (i == field.size() || field[i] == ' ') {
      if (i > start) words.push_back(field.substr(start, i - start));
      start = i + 1;
    }
  }
  field_words w;
  if (words.size() >= 3) {
    w.day = words[1];
    w.month = words[2];
  }
  if (words.size() >= 4) w.year = words[3];
  return w;
}

std::string centred(const std::string& line) {
  // Bytes stand for columns here, which holds for a one-byte encoding such as Windows-1255.
  // "December 2026" has 13, so it is indented by (56 - 13) / 2 = 21; a line wider than the grid
  // gets no indent.
  const std::size_t indent = line.size() < grid_width ? (grid_width - line.size()) / 2 : 0;
  return std::string(indent, ' ') + line + "\n";
}

// From the year 23000 on the format writes no year.
void append_year(std::string& heading, const std::string& year) {
  if (!year.empty()) heading += " " + year;
}

void trim_right(std::string& line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
}

// Names only what differs: "December 2026" within one month, "November - December 2026" within one
// year, "December 2026 - January 2027" across two.
std::string gregorian_heading(chrono::year_month_day from, chrono::year_month_day to) {
  const auto name = [](chrono::year_month_day d) {
    return std::string(gregorian_months[static_cast<unsigned>(d.month()) - 1]);
  };
  const auto year = [](chrono::year_month_day d) {
    return std::to_string(static_cast<int>(d.year()));
  };
  if (from.year() == to.year() && from.month() == to.month()) return name(from) + " " + year(from);
  if (from.year() == to.year()) return name(from) + " - " + name(to) + " " + year(to);
  return name(from) + " " + year(from) + " - " + name(to) + " " + year(to);
}

// YYYY-MM: the first and last day of a Gregorian month.
bool gregorian_month_span(std::string_view text, std::int64_t& first, std::int64_t& last,
                          std::string& problem) {
  std::int64_t count = 0;
  const std::string day_one = std::string(text) + "-01";
  if (!parse_gregorian_date(day_one, count, problem)) {
    // A message such as "no month 13" still fits what was typed; another would speak of
    // YYYY-MM-DD, so it is replaced.
    problem = problem.starts_with("no month") ? problem : "not a month of the form YYYY-MM";
    return false;
  }
  const chrono::year_month_day date(host_epoch + chrono::days(count));
  first = count;
  // Both ends are inclusive, hence the 1 taken off: a month of 31 days ends 30 after its first.
  last = count + static_cast<unsigned>((date.year() / date.month() / chrono::last).day()) - 1;
  return true;
}

// YEAR-MM with a month code, or a month and year in words: its days.
bool hebrew_month_span(std::string_view text, std::int32_t millennium, std::int64_t& first,
                       std::int64_t& last, std::string& problem) {
  hebrew_date_text date;
  if (!parse_hebrew_month(text, millennium, date, problem)) return false;
  date.day = 1;
  day_number number = 0;
  if (!resolve_hebrew_date(date, number, problem)) return false;
  // Day numbers and host day counts differ by a constant; the widening to 64 bits comes before the
  // subtraction.
  first = std::int64_t{number} - day_number_of_host_day_zero;
  last = first + hebrew_month_length(date.year, date.month) - 1;
  return true;
}

bool shown_by_format(std::int64_t count) {
  return hebdate_value_accepted(static_cast<double>(count));
}

}  // namespace

void run_month_view(const options& o, const field_function& field_of, const report_function& report,
                    std::string& text) {
  const bool hebrew = o.kind == input_kind::hebrew_dates;
  std::int64_t first = 0, last = 0;
  std::string problem;
  const bool found = hebrew ? hebrew_month_span(o.month, o.millennium, first, last, problem)
                            : gregorian_month_span(o.month, first, last, problem);
  if (!found) {
    report(quoted(o.month) + ": " + problem);
    return;
  }
  // The two ends are enough, since the days between them lie in the same unbroken range.
  if (!shown_by_format(first) || !shown_by_format(last)) {
    report(quoted(o.month) +
           ": outside the dates the format shows, 1 January 1582 to 29 Tishri 23761 (day counts "
           "-138061 to 6589335)");
    return;
  }
  if (!month_view_text(first, last, hebrew, field_of, text, problem)) {
    text.clear();
    report(quoted(o.month) + ": " + problem);
  }
}

// `first` must not be after `last`: the heading reads days.back(), which needs at least one day.
// `text` is assigned only after the whole span has its fields, so a failure leaves it as it was.
bool month_view_text(std::int64_t first, std::int64_t last, bool hebrew_month,
                     const field_function& field_of, std::string& text, std::string& problem) {
  struct day {
    hebrew_date date;
    field_words words;
    unsigned gregorian_day;
  };
  std::vector<day> days;
  std::string field;
  for (std::int64_t count = first; count <= last; ++count) {
    if (!field_of(count, field)) {
      problem = "no field for the day " + iso_date_of_host_day(count);
      return false;
    }
    day d{};
    hebrew_date_from_day_number(static_cast<day_number>(count + day_number_of_host_day_zero),
                                d.date);
    d.words = words_of(field);
    d.gregorian_day =
        static_cast<unsigned>(chrono::year_month_day(host_epoch + chrono::days(count)).day());
    days.push_back(d);
  }

  // The year numeral at its fullest among the days of each Hebrew year: the
  // field drops the thousands letter only on a few long Adar days.
  const auto full_year = [&](std::int32_t year) {
    std::string longest;
    for (const day& d : days) {
      if (d.date.year == year && d.words.year.size() > longest.size()) longest = d.words.year;
    }
    return longest;
  };
  // "כסלו - טבת ה'תשפ"ז", or "אלול ה'תשפ"ו - תשרי ה'תשפ"ז" across a new year.
  std::string hebrew_heading;
  for (std::size_t i = 0; i < days.size(); ++i) {
    // A month's name is written at its first day in the span; a year goes before the dash only
    // when the next month is in another year.
    const bool month_starts = i == 0 || days[i].date.month != days[i - 1].date.month;
    if (!month_starts) continue;
    if (i > 0) {
      if (days[i].date.year != days[i - 1].date.year) {
        append_year(hebrew_heading, full_year(days[i - 1].date.year));
      }
      hebrew_heading += " - ";
    }
    hebrew_heading += days[i].words.month;
  }
  append_year(hebrew_heading, full_year(days.back().date.year));

  const std::string gregorian =
      gregorian_heading(chrono::year_month_day(host_epoch + chrono::days(first)),
                        chrono::year_month_day(host_epoch + chrono::days(last)));
  text = hebrew_month ? centred(hebrew_heading) + centred(gregorian)
                      : centred(gregorian) + centred(hebrew_heading);
  text += " Su      Mo      Tu      We      Th      Fr     [Sa    ]\n";

  const unsigned first_weekday =
      chrono::weekday(host_epoch + chrono::days(first)).c_encoding();  // 0 = Sunday
  // Blank cells before the first day: 1 December 2026 is a Tuesday, weekday 2, so its line starts
  // with 16 blanks.
  std::string line(cell_width * first_weekday, ' ');
  for (std::size_t i = 0; i < days.size(); ++i) {
    const unsigned weekday = (first_weekday + i) % 7;
    const bool saturday = weekday == 6;
    char number[4];
    std::snprintf(number, sizeof number, "%2u", days[i].gregorian_day);
    std::string numeral = days[i].words.day;
    // Padding counts bytes: a two-byte numeral gets one blank, which keeps the cell at eight
    // columns.
    if (numeral.size() < numeral_width) numeral.append(numeral_width - numeral.size(), ' ');
    line += saturday ? "[" : " ";
    line += number;
    line += " ";
    line += numeral;
    line += saturday ? "]" : " ";
    // The last day closes its line whatever the weekday; trimming matters there, as a Saturday
    // line ends in a bracket.
    if (saturday || i + 1 == days.size()) {
      trim_right(line);
      text += line + "\n";
      line.clear();
    }
  }
  return true;
}

}  // namespace qorvelin::tools
