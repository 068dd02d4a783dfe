/*
 * Makes any string of bytes fit to show in a UTF-8 message, and holds the decoding this takes. The
 * encoding is settled once for the whole text: if every sequence is valid it is UTF-8, and a
 * single bad byte makes all of it Windows-1255. The text is then taken character by character from
 * the front, each one copied, re-encoded or escaped. Apart from the constant table there is no
 * shared state.
 */
#include "tools/quoting.hpp"

#include <array>

namespace qorvelin::tools {

namespace {

// Windows-1255 from 0x80 on; 0 where the code page has no character.
constexpr std::array<char16_t, 128> windows_1255_upper = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0000, 0x2039, 0x0000, 0x0000, 0x0000, 0x0000,  // 88
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0000, 0x203A, 0x0000, 0x0000, 0x0000, 0x0000,  // 98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x20AA, 0x00A5, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x00D7, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x00B9, 0x00F7, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,  // B8
    0x05B0, 0x05B1, 0x05B2, 0x05B3, 0x05B4, 0x05B5, 0x05B6, 0x05B7,  // C0: points
    0x05B8, 0x05B9, 0x05BA, 0x05BB, 0x05BC, 0x05BD, 0x05BE, 0x05BF,  // C8
    0x05C0, 0x05C1, 0x05C2, 0x05C3, 0x05F0, 0x05F1, 0x05F2, 0x05F3,  // D0
    0x05F4, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // D8
    0x05D0, 0x05D1, 0x05D2, 0x05D3, 0x05D4, 0x05D5, 0x05D6, 0x05D7,  // E0: letters
    0x05D8, 0x05D9, 0x05DA, 0x05DB, 0x05DC, 0x05DD, 0x05DE, 0x05DF,  // E8
    0x05E0, 0x05E1, 0x05E2, 0x05E3, 0x05E4, 0x05E5, 0x05E6, 0x05E7,  // F0
    0x05E8, 0x05E9, 0x05EA, 0x0000, 0x0000, 0x200E, 0x200F, 0x0000,  // F8
};

// Marks that join the character before them: the common Latin ones, the
// Hebrew points and cantillation, and those for symbols. Quoted first, with
// the opening quote to join, they would hide it.
bool is_combining_mark(char32_t c) {
  // The four code points left out of the Hebrew range are punctuation that stands on its own
  // (maqaf, paseq, sof pasuq and the inverted nun), so they can be shown even at the start.
  return (c >= 0x0300 && c <= 0x036F) ||
         (c >= 0x0591 && c <= 0x05C7 && c != 0x05BE && c != 0x05C0 && c != 0x05C3 && c != 0x05C6) ||
         (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

// U+05D0 becomes D7 90 (0x5D0 >> 6 is 0x17, the low six bits 0x10), and U+20AC takes three bytes,
// E2 82 AC.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {  // no Windows-1255 character lies past U+FFFF
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

// The value counts only when the result is not 0: a refused sequence may leave a half-built one,
// and an empty text leaves it untouched.
std::size_t utf8_sequence(std::string_view text, char32_t& value) {
  if (text.empty()) return 0;
  // Plain char may be signed, and a byte such as 0xD7 would then be negative and fail the range
  // tests below.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  value = lead;
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  // C0 and C1 could only begin overlong forms, 80 to BF only continue a sequence, and F5 and up
  // would pass U+10FFFF; all of them end in the last branch.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
  } else {
    return 0;
  }
  // Must come before the loop, which reads up to length bytes without looking at the size again.
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    value = value << 6 | (byte(i) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  constexpr char32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  // The table is indexed by length: E0 80 80 decodes to 0, below 0x800, and is refused as
  // overlong; F4 90 80 80 gives 0x110000 and is too large.
  if (value < smallest[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
    return 0;
  }
  return length;
}

std::size_t utf8_sequence_length(std::string_view text) {
  char32_t value = 0;
  return utf8_sequence(text, value);
}

// An empty text is valid. Each round takes off at least one byte, so the loop ends.
bool is_valid_utf8(std::string_view text) {
  while (!text.empty()) {
    const std::size_t length = utf8_sequence_length(text);
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

// Byte 0xE0 is entry 0x60, U+05D0. Byte 0 gives 0 as well, so a result of 0 does not tell a NUL
// from a byte without a character.
char32_t windows_1255_character(unsigned char byte) {
  return byte < 0x80 ? byte : windows_1255_upper[byte - 0x80];
}

bool is_bidi_control(char32_t c) {
  return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

std::string quoted(std::string_view text, char quote) {
  constexpr char hex_digits[] = "0123456789ABCDEF";
  const bool utf8 = is_valid_utf8(text);
  // An empty text skips the loop and comes out as the two marks alone.
  std::string out(1, quote);
  for (bool first = true; !text.empty(); first = false) {
    char32_t c = 0;
    // Never 0 here: the whole text was found valid, and it is cut only between sequences, so the
    // loop moves on every time.
    const std::size_t length = utf8 ? utf8_sequence(text, c) : 1;
    if (!utf8) c = windows_1255_character(static_cast<unsigned char>(text[0]));
    // Doubled, so that a typed \x41 can't be taken for an escape made here.
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || (c >= 0x7F && c < 0xA0) || is_bidi_control(c) ||
               (first && is_combining_mark(c))) {  // 0 too: a NUL, or no character
      // One escape for each byte of the input, not for the character: U+200F gives \xE2\x80\x8F
      // from UTF-8 but \xFE from Windows-1255.
      for (std::size_t i = 0; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        out += "\\x";
        out += hex_digits[b >> 4];
        out += hex_digits[b & 0x0F];
      }
    } else if (utf8) {
      out.append(text.substr(0, length));
    } else {
      // The raw byte would not be valid UTF-8 in the message: 0xE8 is read as U+05D8 and goes out
      // as D7 98.
      append_utf8(out, c);
    }
    text.remove_prefix(length);
  }
  out += quote;
  return out;
}

}  // namespace qorvelin::tools
