/*
 * Puts text into visual order line by line, whatever pieces it comes in. Each finished line goes
 * through add_line(), by way of UTF-8 when it is Windows-1255, and gathers in out_. An unfinished
 * end waits in held_ between calls, so rest() must follow the last piece for it to come out.
 */
#include "tools/text/visual_lines.hpp"

#include "tools/text/text_encoding.hpp"
#include "tools/text/visual_order.hpp"

namespace qorvelin::tools {

namespace {

std::string utf8_of_windows_1255(std::string_view bytes) {
  std::string text;
  text.reserve(2 * bytes.size());
  for (const char byte : bytes) {
    const char32_t c = windows_1255_character(static_cast<unsigned char>(byte));
    // A byte the code page leaves without a character goes round as itself.
    if (c == 0 && byte != '\0') {
      text += byte;
    } else {
      append_utf8(text, c);
    }
  }
  return text;
}

std::string windows_1255_of_utf8(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  while (!text.empty()) {
    char32_t c = 0;
    std::size_t length = utf8_sequence(text, c);
    char byte = 0;
    // Gives back bytes that went round as themselves: 0xD9 0x81 reads as U+0641, which the code
    // page lacks, so each is copied singly.
    if (length == 0 || !windows_1255_byte(c, byte)) {
      byte = text[0];
      length = 1;
    }
    bytes += byte;
    text.remove_prefix(length);
  }
  return bytes;
}

}  // namespace

std::string visual_windows_1255_line(std::string_view logical_line) {
  return windows_1255_of_utf8(visual_line(utf8_of_windows_1255(logical_line)));
}

std::string visual_windows_1255_cell(std::string_view logical_cell) {
  return windows_1255_of_utf8(visual_cell(utf8_of_windows_1255(logical_cell)));
}

void visual_lines::add_line(std::string_view line) {
  out_ += windows_1255_ ? visual_windows_1255_line(line) : visual_line(line);
}

std::string_view visual_lines::lines(std::string_view bytes) {
  out_.clear();
  for (std::size_t end = bytes.find('\n'); end != std::string_view::npos; end = bytes.find('\n')) {
    if (held_.empty()) {
      add_line(bytes.substr(0, end));
    } else {
      held_.append(bytes.substr(0, end));
      add_line(held_);
      held_.clear();
    }
    out_ += '\n';
    bytes.remove_prefix(end + 1);
  }
  // Appended, as a line may span several pieces: "ab", then "c\nd", gives "abc\n" and holds "d".
  held_.append(bytes);
  return out_;
}

std::string_view visual_lines::rest() {
  out_.clear();
  // No "\n" is added, since none came.
  if (!held_.empty()) add_line(held_);
  held_.clear();
  return out_;
}

}  // namespace qorvelin::tools
