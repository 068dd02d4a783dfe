#pragma once
// What the user typed, shown back in a message: in quotes, with every byte
// accounted for. Valid UTF-8 is shown as it is (quotes too: Hebrew numerals
// are full of them); any other text is read as Windows-1255, as the Hebrew
// reader reads it, and shown as its characters. A backslash, a control
// character, an invisible format character (a bidirectional control, which
// would reorder the message, a zero-width space or joiner, a byte-order mark,
// a line or paragraph separator), a combining mark with nothing before it to
// sit on, or a byte that stands for no character becomes an escape: \\ \t
// \n \r, or \xHH for each byte. Past 80 characters the text is cut, on a
// character's edge, and ends in an ellipsis (U+2026) inside the quotes.
//   quoted("2020-02-30")      -> "2020-02-30"
//   quoted({"20\0x", 4})      -> "20\x00x"
//   quoted("\xE8\"\xE5")      -> "ט"ו"  (Windows-1255, shown in UTF-8)
//   quoted("\xEF\xBB\xBF1")   -> "\xEF\xBB\xBF1"
#include <string>
#include <string_view>

#include "tools/text/text_encoding.hpp"

namespace qorvelin::tools {

// `quote` is the mark put around the text: " for most messages, ' where GNU
// tools use it ("invalid date '2020-01-00'").
std::string quoted(std::string_view text, char quote = '"');

// `text` with control characters, invisible format characters and bytes
// that are not valid UTF-8 as escapes \xHH, the rest as it is, whole: for messages that
// others compose around what the user typed, such as the system loader's
// about a module path, where a backslash is a path's own.
std::string printable(std::string_view text);

// A message, in UTF-8 as quoted() and printable() give it, in Windows-1255
// for an output in that code page: each character the code page lacks as
// escapes of its UTF-8 bytes.
std::string message_in_windows_1255(std::string_view message);

}  // namespace qorvelin::tools
