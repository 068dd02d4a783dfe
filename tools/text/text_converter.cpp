#include "tools/text/text_converter.hpp"

#include <cstring>
#include <string>

#include "tools/text/text_encoding.hpp"

namespace qorvelin::tools {

windows_1255_to_utf8::windows_1255_to_utf8(bool quotes_doubled) {
  constexpr char32_t replacement = 0xFFFD;
  std::string utf8;
  for (int b = 0; b < 256; ++b) {
    const char32_t c = windows_1255_character(static_cast<unsigned char>(b));
    utf8.clear();
    append_utf8(utf8, c == 0 && b != 0 ? replacement : c);  // a NUL stays a NUL
    std::memcpy(characters_[b].bytes, utf8.data(), utf8.size());
    characters_[b].bytes[length_at] = static_cast<unsigned char>(utf8.size());
  }
  if (quotes_doubled) {
    characters_[static_cast<unsigned char>('"')].bytes[1] = '"';
    characters_[static_cast<unsigned char>('"')].bytes[length_at] = 2;
  }
}

char* windows_1255_to_utf8::convert(std::string_view bytes, char* to) const {
  const auto put = [&](char byte) {
    const utf8_entry& c = characters_[static_cast<unsigned char>(byte)];
    std::memcpy(to, c.bytes, sizeof c.bytes);  // room_for() has room; the length says what counts
    to += c.bytes[length_at];
  };
  // Four bytes a step: the loop's own work is the cost here
  // (scripts/stdin_speed.py). plain: for (const char b : bytes) put(b);
  std::size_t i = 0;
  for (; i + 4 <= bytes.size(); i += 4) {
    put(bytes[i]);
    put(bytes[i + 1]);
    put(bytes[i + 2]);
    put(bytes[i + 3]);
  }
  for (; i < bytes.size(); ++i) put(bytes[i]);
  return to;
}

}  // namespace qorvelin::tools
