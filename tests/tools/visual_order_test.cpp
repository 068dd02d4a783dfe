// Visual order, row by row, in both builds: the expected lines are what
//   fribidi --nopad --nobreak --clean
// writes for the logical ones (FriBidi's command, of Debian's
// libfribidi-bin), which visual_order_fribidi.py checks on every line hebdate
// writes. Here the same bytes are asked of FriBidi natively and of Uniscribe
// in the Windows build, under Wine.
#include "tools/text/visual_order.hpp"

#include <gtest/gtest.h>

#include <string>

#if !defined(_WIN32)
#include <fribidi.h>
#endif

namespace qorvelin::tools {
namespace {

struct shown_case {
  const char* logical;
  const char* visual;
};

// hebdate's own lines, each written to fail on one fault: the Hebrew not
// turned, the paragraph's direction taken from the first character rather
// than the first strong one, digits turned with the Hebrew, brackets not
// mirrored (or mirrored in left-to-right text), the marks kept, the blanks
// that end a line or come before a tab not at the paragraph's side.
const shown_case lines[] = {
    // A field, right-justified: in a right-to-left line its blanks end up on
    // the right.
    {"     שבת א' תשרי ה'תשפ\"א", "א\"פשת'ה ירשת 'א תבש     "},
    // Templates, Hebrew first: digits in their order, brackets mirrored.
    {"א' תשרי ה'תשפ\"א (19/09/2020)", "(19/09/2020) א\"פשת'ה ירשת 'א"},
    {"(16) אדר ב' 5784", "5784 'ב רדא (16)"},
    {"2024-03-26 = [ט\"ז אדר ב'] ה'תשפ\"ד", "ד\"פשת'ה ['ב רדא ז\"ט] = 2024-03-26"},
    {"שבת, 5781-01-01 [Saturday]", "[Saturday] 5781-01-01 ,תבש"},
    {"א'\tתשרי", "ירשת\t'א"},
    // Latin first: a left-to-right line, the Hebrew words turned in place.
    {"Date: א' תשרי ה'תשפ\"א (2020-09-19)", "Date: (2020-09-19) א\"פשת'ה ירשת 'א"},
    {"Saturday שבת \tתשרי", "Saturday תבש \tירשת"},
    // --all-widths and a month view's heading: the mark sets left to right
    // and is left out.
    {"\u200e17 |שלישי ט\"ז אדר-ב'|", "17 |ב-רדא ז\"ט ישילש'|"},
    {"\u200e                     אדר-ב' ה'תשפ\"ד", "                     ד\"פשת'ה 'ב-רדא"},
    // No strong character: left to right, nothing moves or mirrors.
    {"19/09/2020 (1)", "19/09/2020 (1)"},
    {"\u200e", ""},
    {"", ""},
};

TEST(visual_order, lines_as_fribidi_shows_them) {
  for (const shown_case& c : lines) {
    EXPECT_EQ(visual_line(c.logical), c.visual) << c.logical;
  }
}

// Cells of a month view: the blanks at the ends stay, and the reverse video
// of today's cell goes around the same characters.
const shown_case cells[] = {
    {"\u200e  1 כ\"ב ", "  1 ב\"כ "},
    {"  ט\"ו ", "  ו\"ט "},
    {"  [ט\"ו]", "  [ו\"ט]"},
    {"        ", "        "},
    {"\u200e       ", "       "},
    {"\u200e[\x1b[7m19 ט\"ו\x1b[27m  ]", "[\x1b[7m19 ו\"ט\x1b[27m  ]"},
    {"[\x1b[7m19 ט\"ו\x1b[27m  ]", "[  \x1b[7mו\"ט 19\x1b[27m]"},
    {"א \x1b[7mב\x1b[27m ג", "ג \x1b[7mב\x1b[27m א"},
    {"\u200e \x1b[1m", " \x1b[1m"},
};

TEST(visual_order, cells_keep_their_blanks_and_their_marked_characters) {
  for (const shown_case& c : cells) {
    EXPECT_EQ(visual_cell(c.logical), c.visual) << c.logical;
  }
}

#if !defined(_WIN32)
// The Windows build mirrors by mirrored_bracket's table: every paired
// bracket FriBidi knows, and every entry of the table, as FriBidi mirrors it.
TEST(visual_order, bracket_table_mirrors_as_fribidi) {
  int brackets = 0;
  for (char32_t c = 0; c < 0x110000; ++c) {
    FriBidiChar mirror = c;
    const bool mirrored = fribidi_get_mirror_char(c, &mirror) != 0;
    if (fribidi_get_bracket(c) != FRIBIDI_NO_BRACKET) {
      ++brackets;
      EXPECT_EQ(mirrored_bracket(c), mirror) << std::hex << static_cast<unsigned>(c);
    } else if (mirrored_bracket(c) != c) {
      EXPECT_TRUE(mirrored) << std::hex << static_cast<unsigned>(c);
      EXPECT_EQ(mirrored_bracket(c), mirror) << std::hex << static_cast<unsigned>(c);
    }
  }
  EXPECT_EQ(brackets, 120);
}
#endif

}  // namespace
}  // namespace qorvelin::tools
