#pragma once
// Hebrew for a screen that does not apply the Unicode bidirectional
// algorithm: the Windows console, xterm, a tmux pane on such a terminal. Such
// a screen shows characters left to right in the order it is given them, so
// the line is handed over in visual order: what it then shows is what a
// bidirectional display shows for the logical line.
//
//   visual_line("ה'תשפ\"א (2020)")          -> "(2020) א\"פשת'ה"
//   visual_line("\u200E[19 ט\"ו]")          -> "[19 ו\"ט]"  (the mark: left to right)
//   visual_line("[א'] Date")                -> "Date ['א]"  (brackets mirrored)
//
// The paragraph's direction is that of the line's first strong character
// (left to right where there is none); digits and Latin words keep their
// order; brackets in right-to-left text are mirrored; the left-to-right and
// right-to-left marks and the other bidirectional controls, which only steer
// a bidirectional display, are left out. The text is UTF-8 in and out: for
// Windows-1255 output, reorder first and convert after.
//
// The order comes from the system's own implementation of the algorithm:
// GNU FriBidi on Linux (fribidi_log2vis, so that the result is byte for byte
// `fribidi --nopad --nobreak --clean` of the line), Uniscribe on Windows
// (ScriptItemize for the levels, ScriptLayout for the order).
#include <string>
#include <string_view>

namespace qorvelin::tools {

// One line, without its line end.
std::string visual_line(std::string_view logical_line);

// One cell of a grid, such as a day of a month view: its text in visual
// order within the cell, so that the grid's columns stay put. The blanks at
// either end stay where they are, and the rest is reordered as a line of its
// own (a cell that starts with a left-to-right mark keeps its day number on
// the left). Escape sequences (ESC [ ... a letter) follow the characters
// they cover: a pair, such as reverse video on and off, goes around where
// its characters are shown; a last one alone stays before its character.
// The cell is as many columns wide as before.
//   visual_cell("  ט\"ו ")                  -> "  ו\"ט "
//   visual_cell("[\e[7m19 ט\"ו\e[27m  ]")    -> "[  \e[7mו\"ט 19\e[27m]"
std::string visual_cell(std::string_view logical_cell);

// The mirror image of a paired bracket (and of < > and the like), or `c`
// itself. FriBidi mirrors by its own tables; the Windows build, where the
// system has no call for it, by this one, which the tests hold to FriBidi's.
char32_t mirrored_bracket(char32_t c);

}  // namespace qorvelin::tools
