#pragma once
// Windows-1255 to UTF-8. The platform's own converter (iconv on Linux,
// MultiByteToWideChar(1255) on Windows) gives the character of each byte
// once, when the converter opens; text is then converted through that table
// of 256 entries, a chunk at a time. Byte by byte is exact for what the
// program writes: letters, marks and ASCII, never the vowel points that a
// converter may join to the letter before them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qorvelin::tools {

class windows_1255_to_utf8 {
 public:
  // False with `error` when the platform has no converter for the code page.
  bool open(std::string& error);
  // The UTF-8 text of `bytes`, valid until the next call. A byte that has no
  // character in the code page becomes U+FFFD.
  std::string_view convert(std::string_view bytes);

 private:
  // Each byte's UTF-8 in the first bytes of an 8-byte entry and its length
  // in the last: a chunk converts with one 8-byte copy a byte, no branch.
  struct utf8_entry {
    unsigned char bytes[8];
  };
  static constexpr std::size_t length_at = 7;
  utf8_entry characters_[256] = {};
  std::vector<char> utf8_;
};

}  // namespace qorvelin::tools
