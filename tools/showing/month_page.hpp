#pragma once
// The month view as a web page (--html): the same months, drawn from the
// same models as month_view_text, as one standalone HTML page to view or to
// print. Each month is a table of weeks under its Gregorian and Hebrew
// headings (the Hebrew ones with their year); each day's cell holds its
// Gregorian day and its Hebrew day numeral, and the first day of a month of
// the other calendar names that month too:
//
//   <td class="day" data-date="2026-12-13" data-weekday="0">
//     <span class="gregorian">13</span>
//     <span class="hebrew" lang="he" dir="rtl">ג'</span></td>
//
// Hebrew text is marked lang="he" and dir="rtl"; with --hebrew, whose
// headings lead with the Hebrew months, the whole page is, and its weeks run
// from the right, as a Hebrew calendar is printed. Today's cell (the
// control's marked day) has the class "today". The style sheet is in the
// page, and a print style puts a year on one landscape page of A4 or US
// Letter; there is no script and nothing is fetched.
//
// The page is ASCII markup around the module's Windows-1255 bytes, which the
// writer converts to UTF-8 as it does the text view's.
#include <string>

#include "tools/showing/month_view.hpp"

namespace qorvelin::tools {

std::string month_page_html(const month_request& request, const month_control& control);

}  // namespace qorvelin::tools
