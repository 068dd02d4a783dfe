/*
 * Builds a standalone HTML page for a set of months in one string, appended to from top to bottom
 * by helpers that each close the tags they open. The month models are computed first, then the
 * title, the head with its style sheet, a heading when a whole year is asked for, and one section
 * for each month. One flag, whether the Hebrew months lead, passes down through the helpers and
 * settles which calendar comes first, which text needs its own language and direction, and which
 * month's first day is emphasised.
 */
#include "tools/showing/month_page.hpp"

#include <string_view>
#include <vector>

#include "tools/reading/gregorian_reading.hpp"

namespace qorvelin::tools {

namespace {

constexpr unsigned saturday = 6;  // weekdays counted from Sunday, 0

// Screen: months as many across as fit. Print: a landscape page whose
// printable area is at most 263 mm by 194 mm (US Letter's width and A4's
// height, less 8 mm margins), the months in three rows (--across of them a
// row), each cell of a fixed height, so that a year fits on one page of
// either paper.
constexpr std::string_view style_sheet = R"(
:root { font-family: "DejaVu Sans", Culmus, "Noto Sans Hebrew", Arial, sans-serif; color: #111; }
body { margin: 1.5em; }
header { text-align: center; margin-bottom: 1em; }
h1 { margin: 0; font-size: 1.6em; }
header p { margin: .2em 0 0; font-size: 1.2em; }
.months { display: grid; grid-template-columns: repeat(auto-fill, minmax(19em, 1fr));
  gap: 1.4em 1.6em; }
h2 { margin: 0 0 .3em; text-align: center; font-size: 1em; font-weight: normal; }
h2 span { display: block; }
h2 .leading { font-weight: bold; font-size: 1.1em; }
table { width: 100%; border-collapse: collapse; table-layout: fixed; }
th { font-weight: normal; font-size: .8em; padding: .2em 0; border-bottom: 1px solid #888; }
td { border: 1px solid #ccc; vertical-align: top; padding: .15em .3em; height: 2.7em; }
td span { display: block; line-height: 1.25; }
td .leading { font-weight: bold; }
td .other { font-size: .85em; text-align: right; color: #444; }
[dir="rtl"] td .other { text-align: left; }
td.month-start .other { font-weight: bold; color: #111; }
.sabbath { background: #f2f2f2; }
td.today { background: #ffe38a; outline: 2px solid #111; outline-offset: -2px; }
@page { size: landscape; margin: 8mm; }
@media print {
  body { margin: 0; font-size: 7pt; }
  header { margin-bottom: 2mm; }
  h1 { font-size: 1.5em; }
  header p { font-size: 1.1em; }
  .months { grid-template-columns: repeat(var(--across), 1fr); gap: 3mm 4mm; }
  th { font-size: .75em; }
  td { height: 7mm; padding: .3mm .6mm; }
  section { break-inside: avoid; }
}
)";

// Text between tags; the page's attributes hold only ASCII of its own.
void append_escaped(std::string& page, std::string_view text) {
  // Bytes other than these three pass through unchanged, so the non-ASCII bytes of Hebrew text
  // stay as they are. A double quote, as in the numeral ט"ו, is kept too: it is harmless between
  // tags but would end an attribute's value.
  for (const char c : text) {
    switch (c) {
      case '&':
        page += "&amp;";
        break;
      case '<':
        page += "&lt;";
        break;
      case '>':
        page += "&gt;";
        break;
      default:
        page += c;
    }
  }
}

// An element with text of one calendar: the Hebrew one marked as Hebrew,
// right to left, unless the page as a whole is.
void append_text(std::string& page, std::string_view tag, std::string_view css_class,
                 std::string_view text, bool hebrew, bool hebrew_page) {
  page += '<';
  page += tag;
  if (!css_class.empty()) {
    page += " class=\"";
    page += css_class;
    page += '"';
  }
  // Text in the page's own language gets neither attribute, because it inherits both from the html
  // element. At most one of these two lines applies.
  if (hebrew && !hebrew_page) page += " lang=\"he\" dir=\"rtl\"";
  if (!hebrew && hebrew_page) page += " lang=\"en\" dir=\"ltr\"";
  page += '>';
  append_escaped(page, text);
  page += "</";
  page += tag;
  page += '>';
}

// `weekday` counts from Sunday, 0, whichever day the week starts on, so the caller turns a column
// into a weekday first.
std::string weekday_heading(unsigned weekday, bool hebrew) {
  return hebrew ? hebrew_weekday_name(weekday) : weekday_letters[weekday];
}

void append_day(std::string& page, const day_slot& slot, bool is_saturday, bool marked,
                bool hebrew_page) {
  // The emphasis goes to the calendar that does not lead: on a Gregorian page the first of a
  // Hebrew month is marked, on a Hebrew page the first of a Gregorian one.
  const bool month_start = hebrew_page ? slot.gregorian_day == 1 : slot.hebrew.day == 1;
  page += "<td class=\"day";
  if (is_saturday) page += " sabbath";
  if (month_start) page += " month-start";
  if (marked) page += " today";
  page += "\" data-date=\"" + iso_date_of_host_day(slot.day) + '"';
  if (marked) page += " aria-current=\"date\"";
  page += '>';
  const std::string gregorian = std::to_string(slot.gregorian_day);
  const std::string hebrew = day_numeral_text(slot.hebrew);
  // The leading calendar's number comes first in the cell, and the last two arguments tell
  // append_text whether the span differs from the page's language.
  if (hebrew_page) {
    append_text(page, "span", "leading hebrew", hebrew, true, true);
    append_text(page, "span", "other gregorian", gregorian, false, true);
  } else {
    append_text(page, "span", "leading gregorian", gregorian, false, false);
    append_text(page, "span", "other hebrew", hebrew, true, false);
  }
  page += "</td>";
}

// The model must have been laid out with the same monday_first as `control`: a slot's weekday is
// worked out here from its column alone.
void append_month(std::string& page, const month_model& month, const month_control& control) {
  const bool hebrew_page = control.hebrew_months;
  page += "<section>\n<h2>";
  // Each heading names its months with their years, the Hebrew one too.
  append_text(page, "span", "leading", month_heading(month, hebrew_page, true), hebrew_page,
              hebrew_page);
  // The negated flag goes to both calls: it picks the other calendar for the heading and the
  // matching language for its span, so the two must change together.
  append_text(page, "span", "other", month_heading(month, !hebrew_page, true), !hebrew_page,
              hebrew_page);
  page += "</h2>\n<table>\n<thead><tr>";
  const unsigned week_start = control.monday_first ? 1 : 0;
  for (unsigned column = 0; column < days_a_week; ++column) {
    // With Monday first, column 5 gives (1 + 5) % 7 = 6, Saturday, and column 6 wraps to 0,
    // Sunday. With Sunday first, Saturday is column 6.
    const unsigned weekday = (week_start + column) % days_a_week;
    append_text(page, "th", weekday == saturday ? "sabbath" : "",
                weekday_heading(weekday, hebrew_page), hebrew_page, hebrew_page);
  }
  page += "</tr></thead>\n<tbody>\n";
  for (std::size_t week = 0; week < month_slots / days_a_week; ++week) {
    bool any = false;
    for (std::size_t column = 0; column < days_a_week; ++column) {
      any = any || month.slots[week * days_a_week + column].shown;
    }
    // A week with no shown day gets no row, so a 28-day month that starts in the first column
    // takes four rows.
    if (!any) continue;
    page += "<tr>";
    for (std::size_t column = 0; column < days_a_week; ++column) {
      const day_slot& slot = month.slots[week * days_a_week + column];
      if (!slot.shown) {
        // The empty cell holds the column's place; without it the days after it would slide under
        // the wrong weekday.
        page += "<td></td>";
        continue;
      }
      append_day(page, slot, (week_start + column) % days_a_week == saturday,
                 slot.day == control.marked_day, hebrew_page);
    }
    page += "</tr>\n";
  }
  page += "</tbody>\n</table>\n</section>\n";
}

}  // namespace

std::string month_page_html(const month_request& request, const month_control& control) {
  // The same `control` goes to append_month below, which keeps the columns and the weekday
  // headings in step.
  const std::vector<month_model> months = month_models(request, control.monday_first);
  const bool hebrew_page = control.hebrew_months;
  const bool year = control.layout == month_layout::year;
  std::string title;
  if (year) {
    const std::vector<std::string> heading = year_heading(months, hebrew_page);
    title = heading.front();
  } else if (!months.empty()) {
    // Several months are titled by the first and last alone, so a view of three leaves out the
    // middle one. With no months the title stays empty.
    title = month_heading(months.front(), hebrew_page, true);
    if (months.size() > 1) title += " - " + month_heading(months.back(), hebrew_page, true);
  }

  std::string page = "<!DOCTYPE html>\n";
  page += hebrew_page ? "<html lang=\"he\" dir=\"rtl\">\n" : "<html lang=\"en\">\n";
  page += "<head>\n<meta charset=\"utf-8\">\n<title>";
  append_escaped(page, title);
  page += "</title>\n<style>";
  // The style sheet goes in unescaped, since HTML does not decode character references inside a
  // style element.
  page += style_sheet;
  page += "</style>\n</head>\n<body>\n";
  if (year) {
    const std::vector<std::string> heading = year_heading(months, hebrew_page);
    page += "<header>";
    append_text(page, "h1", "", heading[0], hebrew_page, hebrew_page);
    append_text(page, "p", "", heading[1], !hebrew_page, hebrew_page);
    page += "</header>\n";
  }
  // Three rows of months on a printed page: four across for 12 months,
  // five for a leap year's 13.
  const std::size_t across = year ? (months.size() + 2) / 3 : months.size();
  // Only the print rules read --across; on a screen the grid fits as many columns as the width
  // allows. Outside the year layout it equals the number of months, so three months print in one
  // row.
  page += "<main class=\"months\" style=\"--across: " + std::to_string(across) + "\">\n";
  for (const month_model& month : months) append_month(page, month, control);
  page += "</main>\n</body>\n</html>\n";
  return page;
}

}  // namespace qorvelin::tools
