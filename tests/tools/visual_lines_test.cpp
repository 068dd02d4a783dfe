// visual_lines, the writer's reordering: a line is reordered whole however
// the writer's pieces cut it, and Windows-1255 goes round through UTF-8
// without a byte lost.
#include "tools/text/visual_lines.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tools/text/visual_order.hpp"

namespace qorvelin::tools {
namespace {

// Two lines and an unfinished third, in UTF-8 and in Windows-1255: a
// right-to-left field and a left-to-right template line with a Hebrew word.
const std::string utf8_text = "     שבת א' תשרי ה'תשפ\"א\nDate: [ט\"ו] 19\nא' (1)";
const std::string windows_1255_text =
    "     \xF9\xE1\xFA \xE0' \xFA\xF9\xF8\xE9 \xE4'\xFA\xF9\xF4\"\xE0\n"
    "Date: [\xE8\"\xE5] 19\n"
    "\xE0' (1)";

std::string whole(const std::string& text) {
  std::string out;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    out += visual_line(text.substr(start, end - start)) + "\n";
    start = end + 1;
  }
  return out + visual_line(text.substr(start));
}

// Cut into two pieces at every byte, and into single bytes: the same lines
// as reordered whole, the unfinished one from rest().
TEST(visual_lines, a_line_cut_anywhere_is_reordered_whole) {
  const std::string wanted = whole(utf8_text);
  for (std::size_t cut = 0; cut <= utf8_text.size(); ++cut) {
    visual_lines lines(false);
    std::string got(lines.lines(utf8_text.substr(0, cut)));
    got += lines.lines(utf8_text.substr(cut));
    got += lines.rest();
    EXPECT_EQ(got, wanted) << "cut at byte " << cut;
  }
  visual_lines lines(false);
  std::string got;
  for (const char byte : utf8_text) got += lines.lines(std::string(1, byte));
  EXPECT_EQ(got + std::string(lines.rest()), wanted);
}

TEST(visual_lines, windows_1255_in_the_same_order_as_utf8) {
  visual_lines lines(true);
  std::string got(lines.lines(windows_1255_text));
  got += lines.rest();
  // The field: its letters turned, the blanks of its justification at the end.
  EXPECT_EQ(got.substr(0, got.find('\n')),
            "\xE0\"\xF4\xF9\xFA'\xE4 \xE9\xF8\xF9\xFA '\xE0 \xFA\xE1\xF9     ");
  EXPECT_EQ(got, visual_windows_1255_line(windows_1255_text.substr(0, 24)) + "\n" +
                     visual_windows_1255_line("Date: [\xE8\"\xE5] 19") + "\n" +
                     visual_windows_1255_line("\xE0' (1)"));
  // Every byte kept but the order: the same bytes, counted.
  std::string sorted_in = windows_1255_text, sorted_out = got;
  std::sort(sorted_in.begin(), sorted_in.end());
  std::sort(sorted_out.begin(), sorted_out.end());
  EXPECT_EQ(sorted_out, sorted_in);
}

// The month view's cells: the mark left out, the cell as wide as before.
TEST(visual_lines, a_windows_1255_cell_keeps_its_columns) {
  EXPECT_EQ(visual_windows_1255_cell("\xFD[19 \xE8\"\xE5]"), "[19 \xE5\"\xE8]");
  EXPECT_EQ(visual_windows_1255_cell("\xFD 9 \xEC'   "), " 9 \xEC'   ");
}

}  // namespace
}  // namespace qorvelin::tools
