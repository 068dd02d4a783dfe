#pragma once
// Byte runs as upper-case hex pairs separated by blanks ("E0 27 2F"), the form
// in which the expected fields are written, so failures print readably.
#include <cstdint>
#include <string>
#include <string_view>

namespace qorvelin::test {

inline std::string hex_of(const std::uint8_t* bytes, std::size_t count) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    if (i != 0) text += ' ';
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 0xF];
  }
  return text;
}

// Bytes of a zero-terminated text.
inline std::string hex_of_text(const std::uint8_t* text) {
  std::size_t n = 0;
  while (text[n] != 0) ++n;
  return hex_of(text, n);
}

// Joins hex runs with single blanks, skipping empty ones.
inline std::string hex_join(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (const std::string_view part : parts) {
    if (part.empty()) continue;
    if (!text.empty()) text += ' ';
    text += part;
  }
  return text;
}

inline std::string hex_blanks(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += i == 0 ? "20" : " 20";
  return text;
}

}  // namespace qorvelin::test
