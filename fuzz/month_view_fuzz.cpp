// libFuzzer target: the month view, from the text of --month or --year, a
// today anywhere, a display's width and -c to the lines it draws. Besides
// crashes (no day the format does not show may reach the calendar) it checks:
//   - a view that is refused says why, and shows nothing;
//   - no line is wider than the width (counting characters, one a byte of
//     Windows-1255, the left-to-right mark and the escape sequences of the
//     marked day taking none), unless the width is narrower than one month,
//     whose 56 columns are then the floor, or -c asks for a count of months
//     a row, whose rows are then as wide as that many;
//   - the rows hold as many months as fit the width (at most three without
//     -c), or -c's count, a blank line between two rows;
//   - every line of every month block fits the block's 56 columns, and every
//     block of a row starts at its own column, 58 apart, so that no heading
//     or cell is a column off;
//   - Saturday's cells, and only they, are bracketed, in Saturday's column
//     of the week (the 7th, or the 6th from Monday), under "[Sa    ]";
//   - the days of a month follow one another from its first shown day to its
//     last, each cell's Gregorian day the model's;
//   - today is marked once when a month shown holds it, else never.
//
// Input: byte 0 holds the options (bit 0 --hebrew, bits 1 and 2 the layout:
// one month, -3 or --year, bit 3 -M, bit 4 today marked, bit 5 today anywhere
// rather than a shown day), bytes 1 to 4 today (little-endian), bytes 5 and 6
// the width (little-endian, below 1024), byte 7 -c (its value modulo 6: 0
// none, 1 auto, 2 to 5 the counts 1 to 4), the rest the text of --month or
// --year.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "render/host_days.hpp"
#include "tools/program/command_line.hpp"
#include "tools/showing/month_view.hpp"

namespace {

namespace t = qorvelin::tools;

constexpr std::size_t block_width = 56;
constexpr std::size_t block_step = block_width + 2;
constexpr std::size_t header_size = 8;
constexpr std::string_view mark_on = "\x1b[7m";

[[noreturn]] void fail(const char* what, std::string_view detail) {
  std::fprintf(stderr, "month_view_fuzz: %s: %.*s\n", what, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

// The line as a display shows it: one byte a column, without the marks and
// the escape sequences.
std::string shown(std::string_view line) {
  std::string columns;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\x1b') {
      while (i < line.size() && !(line[i] >= 'a' && line[i] <= 'z')) ++i;
    } else if (line[i] != t::left_to_right_mark) {
      columns += line[i];
    }
  }
  return columns;
}

std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string_view::npos;
       start = end + 1, end = text.find('\n', start)) {
    lines.emplace_back(text.substr(start, end - start));
  }
  if (start != text.size()) fail("a last line without its line end", text.substr(start));
  return lines;
}

std::size_t count_of(std::string_view text, std::string_view piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string_view::npos;
       at = text.find(piece, at + 1)) {
    ++count;
  }
  return count;
}

// One block: widths, Saturday's column and the days in order.
void check_block(const std::vector<std::string>& block, const t::month_model& month,
                 const t::month_control& control) {
  const std::size_t saturday = control.monday_first ? 5 : 6;
  if (block.size() < 4) fail("a block without its weeks", block.empty() ? "" : block[0]);
  for (const std::string& line : block) {
    if (shown(line).size() > block_width) fail("a block line wider than 56 columns", line);
  }
  const std::string weekdays = shown(block[2]);
  if (weekdays.substr(8 * saturday, 3) != "[Sa") fail("Saturday's heading moved", weekdays);
  std::size_t slot = 0;
  for (std::size_t row = 3; row < block.size(); ++row) {
    const std::string line = shown(block[row]);
    for (std::size_t column = 0; column < t::days_a_week; ++column, ++slot) {
      const t::day_slot& day = month.slots[slot];
      const std::size_t at = 8 * column;
      if (!day.shown) {
        if (line.size() > at && line.find_first_not_of(' ', at) < at + 8) {
          fail("a blank slot with text", line);
        }
        continue;
      }
      if (line.size() < at + 3) fail("a cell cut short", line);
      const bool bracketed = line[at] == '[';
      if (bracketed != (column == saturday) ||
          (bracketed && (line.size() < at + 8 || line[at + 7] != ']'))) {
        fail("a bracket outside Saturday's column", line);
      }
      if (std::atoi(line.substr(at + 1, 2).c_str()) != static_cast<int>(day.gregorian_day)) {
        fail("a cell's Gregorian day", line);
      }
    }
  }
  for (std::size_t i = 0, next = 0; i < t::month_slots; ++i) {
    if (!month.slots[i].shown) continue;
    if (month.slots[i].day != month.first + static_cast<qorvelin::host_day>(next++)) {
      fail("the days out of order", block[0]);
    }
  }
}

// How many months a row holds, worked out here from the width and -c.
std::size_t months_across(std::size_t width, std::int32_t columns, std::size_t months) {
  std::size_t across = 0;
  if (columns > 0) {
    across = static_cast<std::size_t>(columns);
  } else {
    across = 1;
    while ((across + 1) * block_width + across * (block_step - block_width) <= width) ++across;
    if (columns == t::columns_up_to_three) across = std::min<std::size_t>(across, 3);
  }
  return std::min(across, months);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < header_size) return 0;
  const std::uint8_t flags = data[0];
  std::uint32_t raw = 0;
  for (int i = 0; i < 4; ++i) raw |= std::uint32_t{data[1 + i]} << (8 * i);
  const qorvelin::host_day span =
      qorvelin::last_shown_host_day - qorvelin::first_shown_host_day + 1;
  const qorvelin::host_day today =
      (flags & 32) != 0
          ? static_cast<qorvelin::host_day>(static_cast<std::int32_t>(raw)) * 7
          : qorvelin::first_shown_host_day + static_cast<qorvelin::host_day>(raw) % span;

  t::options o;
  o.kind = (flags & 1) != 0 ? t::input_kind::hebrew_dates : t::input_kind::dates;
  const unsigned layout = (flags >> 1) & 3;
  o.three_months = layout == 1;
  o.year_view = layout == 2;
  o.monday_first = (flags & 8) != 0;
  o.month_view = true;
  o.month.assign(reinterpret_cast<const char*>(data) + header_size, size - header_size);

  t::month_request request;
  std::string problem;
  if (!t::read_month_request(o, today, request, problem)) {
    if (problem.empty()) fail("a refusal without a reason", o.month);
    if (!request.months.empty()) fail("months beside a refusal", problem);
    if (request.refusal == t::month_refusal::none) fail("a refusal of no kind", problem);
    return 0;
  }
  if (request.refusal != t::month_refusal::none) fail("a refusal of a view shown", o.month);
  t::month_control control;
  control.hebrew_months = o.kind == t::input_kind::hebrew_dates;
  control.monday_first = o.monday_first;
  control.layout = o.year_view      ? t::month_layout::year
                   : o.three_months ? t::month_layout::three
                                    : t::month_layout::one;
  if ((flags & 16) != 0) control.marked_day = today;
  control.width = (std::size_t{data[5]} | std::size_t{data[6]} << 8) % 1024;
  const unsigned c = data[7] % 6;
  control.columns = c == 0   ? t::columns_up_to_three
                    : c == 1 ? t::columns_as_fit
                             : static_cast<std::int32_t>(c - 1);
  const std::string text = t::month_view_text(request, control);
  const std::vector<std::string> lines = lines_of(text);

  // The blocks as the view lays them out, three to a row, and today's month.
  std::vector<std::vector<std::string>> blocks;
  bool today_shown = false;
  std::size_t line = control.layout == t::month_layout::year ? 3 : 0;  // under the year's heading
  for (const t::day_span& m : request.months) {
    const t::day_span within{std::max(m.first, qorvelin::first_shown_host_day),
                             std::min(m.last, qorvelin::last_shown_host_day)};
    if (within.first > within.last) continue;
    const t::month_model month = t::model_of_month(within, control.monday_first);
    blocks.push_back(t::month_block(month, control));
    check_block(blocks.back(), month, control);
    today_shown = today_shown || (today >= within.first && today <= within.last);
  }
  if (count_of(text, mark_on) != (control.marked_day == today && today_shown ? 1U : 0U)) {
    fail("today marked other than once in its month", text);
  }
  const std::size_t across = months_across(control.width, control.columns, blocks.size());
  if (across == 0) fail("a view without months", text);
  const std::size_t widest = control.columns > 0 ? across * block_step - (block_step - block_width)
                                                 : std::max(control.width, block_width);
  for (const std::string& each : lines) {
    if (shown(each).size() > widest) fail("a line wider than the width", each);
  }
  for (std::size_t first = 0; first < blocks.size(); first += across) {
    if (first > 0) {  // between rows
      if (line >= lines.size() || !lines[line].empty()) fail("rows without a blank line", text);
      ++line;
    }
    std::size_t height = 0;
    for (std::size_t b = first; b < blocks.size() && b < first + across; ++b) {
      height = std::max(height, blocks[b].size());
    }
    for (std::size_t row = 0; row < height; ++row, ++line) {
      if (line >= lines.size()) fail("fewer lines than blocks", text);
      const std::string columns = shown(lines[line]);
      for (std::size_t b = first; b < blocks.size() && b < first + across; ++b) {
        const std::size_t at = (b - first) * block_step;
        std::string wanted = row < blocks[b].size() ? shown(blocks[b][row]) : "";
        std::string got = columns.size() > at ? columns.substr(at, block_step) : "";
        while (!wanted.empty() && wanted.back() == ' ') wanted.pop_back();
        while (!got.empty() && got.back() == ' ') got.pop_back();
        if (got != wanted) fail("a block out of its columns", lines[line]);
      }
    }
  }
  if (line != lines.size()) fail("more lines than blocks", text);
  return 0;
}
