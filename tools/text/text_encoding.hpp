#pragma once
// The two encodings hebdate meets: UTF-8, read and written by the rules of
// Unicode, and Windows-1255, the module's own, through one table of the code
// page. Every unit that converts between them uses these.
#include <cstddef>
#include <string>
#include <string_view>

namespace qorvelin::tools {

// Length of the valid UTF-8 sequence at the start of `text` (a shortest form
// of a scalar value) and its value, or 0 when it does not start with one.
std::size_t utf8_sequence(std::string_view text, char32_t& value);
std::size_t utf8_sequence_length(std::string_view text);
bool is_valid_utf8(std::string_view text);

// The UTF-8 of a scalar value `c`, added to `out`.
void append_utf8(std::string& out, char32_t c);

// The character of a Windows-1255 byte, 0 for the bytes that have none
// (0x81, 0x8A, 0xD9 to 0xDF, 0xFF ...). 0xCA is the holam for vav, as Windows
// reads it.
char32_t windows_1255_character(unsigned char byte);
// The byte of a character in Windows-1255, or false when the code page lacks
// it.
bool windows_1255_byte(char32_t c, char& byte);

// A Hebrew point or cantillation mark: U+0591 to U+05C7 but for maqaf, paseq,
// sof pasuq and nun hafukha, which are punctuation.
constexpr bool is_hebrew_mark(char32_t c) {
  return c >= 0x0591 && c <= 0x05C7 && c != 0x05BE && c != 0x05C0 && c != 0x05C3 && c != 0x05C6;
}

// The controls that reorder text: LRM, RLM, ALM, the embeddings and
// overrides (U+202A to U+202E) and the isolates (U+2066 to U+2069).
constexpr bool is_bidi_control(char32_t c) {
  return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

// Characters that show nothing yet are text (general category Cf, and the
// line and paragraph separators): the soft hyphen, the zero-width space,
// joiners and word joiner, the byte-order mark, the bidirectional controls,
// the invisible operators, the interlinear annotations, the tags and the
// like. In a message they would hide or fake part of what is quoted.
constexpr bool is_invisible_format(char32_t c) {
  if (c < 0xAD) return false;  // most text: ASCII and Latin-1 letters
  if (is_bidi_control(c)) return true;
  return c == 0x00AD || (c >= 0x0600 && c <= 0x0605) || c == 0x06DD || c == 0x070F || c == 0x0890 ||
         c == 0x0891 || c == 0x08E2 || c == 0x180E || (c >= 0x200B && c <= 0x200D) || c == 0x2028 ||
         c == 0x2029 || (c >= 0x2060 && c <= 0x2064) || (c >= 0x206A && c <= 0x206F) ||
         c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB) || c == 0x110BD || c == 0x110CD ||
         (c >= 0x13430 && c <= 0x1343F) || (c >= 0x1BCA0 && c <= 0x1BCA3) ||
         (c >= 0x1D173 && c <= 0x1D17A) || c == 0xE0001 || (c >= 0xE0020 && c <= 0xE007F);
}

}  // namespace qorvelin::tools
