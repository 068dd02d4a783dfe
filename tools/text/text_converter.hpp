#pragma once
// Windows-1255 to UTF-8, through a table of 256 entries made once from the
// code page's table: text converts a chunk at a time, one table entry a byte.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qorvelin::tools {

class windows_1255_to_utf8 {
 public:
  windows_1255_to_utf8();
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
