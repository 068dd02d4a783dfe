#include "tools/text/quoting.hpp"

#include "tools/text/text_constants.hpp"

namespace qorvelin::tools {

namespace {

// Marks that join the character before them: the common Latin ones, the
// Hebrew points and cantillation, and those for symbols. Quoted first, with
// the opening quote to join, they would hide it.
bool is_combining_mark(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || is_hebrew_mark(c) || (c >= 0x20D0 && c <= 0x20FF) ||
         (c >= 0xFE20 && c <= 0xFE2F);
}

void append_escapes(std::string& out, std::string_view bytes) {
  for (const char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    out += "\\x";
    out += hex_digits[b >> 4];
    out += hex_digits[b & 0x0F];
  }
}

// The most characters of what the user typed that a message shows; a longer
// text is cut there and ends in an ellipsis, so that a huge line does not
// become a huge message.
constexpr std::size_t longest_quoted = 80;
constexpr std::string_view ellipsis = "\xE2\x80\xA6";  // U+2026

// `text` as a message shows it. `typed` is what the user typed: read as
// Windows-1255 when it is not UTF-8, with a backslash doubled so that the
// escapes read back, and cut after longest_quoted characters; otherwise
// others' text, whose backslashes stay.
void append_shown(std::string& out, std::string_view text, bool typed) {
  const bool windows_1255 = typed && !is_valid_utf8(text);
  for (std::size_t shown = 0; !text.empty(); ++shown) {
    if (typed && shown == longest_quoted) {
      out += ellipsis;
      return;
    }
    char32_t c = 0;
    std::size_t length = 1;
    if (windows_1255) {
      c = windows_1255_character(static_cast<unsigned char>(text[0]));
    } else if (const std::size_t sequence = utf8_sequence(text, c); sequence != 0) {
      length = sequence;
    } else {
      c = 0;  // a byte of no character, escaped below
    }
    if (typed && c == '\\') {
      out += "\\\\";
    } else if (typed && c == '\t') {
      out += "\\t";
    } else if (typed && c == '\n') {
      out += "\\n";
    } else if (typed && c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || (c >= 0x7F && c < 0xA0) || is_invisible_format(c) ||
               (typed && shown == 0 && is_combining_mark(c))) {  // 0 too: a NUL, or no character
      append_escapes(out, text.substr(0, length));
    } else if (windows_1255) {
      append_utf8(out, c);
    } else {
      out.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
}

}  // namespace

std::string quoted(std::string_view text, char quote) {
  std::string out(1, quote);
  append_shown(out, text, true);
  out += quote;
  return out;
}

std::string printable(std::string_view text) {
  std::string out;
  append_shown(out, text, false);
  return out;
}

std::string message_in_windows_1255(std::string_view message) {
  std::string out;
  while (!message.empty()) {
    char32_t c = 0;
    const std::size_t sequence = utf8_sequence(message, c);
    const std::size_t length = sequence == 0 ? 1 : sequence;
    char byte = 0;
    if (sequence != 0 && windows_1255_byte(c, byte)) {
      out += byte;
    } else {
      append_escapes(out, message.substr(0, length));
    }
    message.remove_prefix(length);
  }
  return out;
}

}  // namespace qorvelin::tools
