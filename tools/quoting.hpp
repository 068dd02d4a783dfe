#pragma once
// What the user typed, shown back in a message: in quotes, with every byte
// accounted for. Valid UTF-8 is shown as it is (quotes too: Hebrew numerals
// are full of them); any other text is read as Windows-1255, as the Hebrew
// reader reads it, and shown as its characters. A backslash, a control
// character, a bidirectional control (which would reorder the message), a
// combining mark with nothing before it to sit on, or a byte that stands for
// no character becomes an escape: \\ \t \n \r, or \xHH for each byte.
//   quoted("2020-02-30")      -> "2020-02-30"
//   quoted({"20\0x", 4})      -> "20\x00x"
//   quoted("\xE8\"\xE5")      -> "ט"ו"  (Windows-1255, shown in UTF-8)
#include <string>
#include <string_view>

namespace qorvelin::tools {

// `quote` is the mark put around the text: " for most messages, ' where GNU
// tools use it ("invalid date '2020-01-00'").
std::string quoted(std::string_view text, char quote = '"');

// Length of the valid UTF-8 sequence at the start of `text` (a shortest form
// of a scalar value) and its value, or 0 when it does not start with one.
std::size_t utf8_sequence(std::string_view text, char32_t& value);
std::size_t utf8_sequence_length(std::string_view text);
bool is_valid_utf8(std::string_view text);

// The character of a Windows-1255 byte, 0 for the bytes that have none
// (0x81, 0x8A, 0xD9 to 0xDF, 0xFF ...). 0xCA is the holam for vav, as Windows
// reads it.
char32_t windows_1255_character(unsigned char byte);

// The controls that reorder text: LRM, RLM, ALM, the embeddings and
// overrides (U+202A to U+202E) and the isolates (U+2066 to U+2069).
bool is_bidi_control(char32_t c);

}  // namespace qorvelin::tools
