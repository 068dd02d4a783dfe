#pragma once
// Windows-1255 to UTF-8, through a table of 256 entries made once from the
// code page's table: one table entry a byte.
#include <cstddef>
#include <string_view>

namespace qorvelin::tools {

class windows_1255_to_utf8 {
 public:
  // With `quotes_doubled`, each double quote becomes two, as in a quoted
  // field of a delimited record.
  explicit windows_1255_to_utf8(bool quotes_doubled = false);
  // The most bytes convert() writes for `size` bytes: three a character
  // (two for a doubled quote), and the last entry's whole copy.
  static constexpr std::size_t room_for(std::size_t size) { return 3 * size + slack; }
  // The UTF-8 text of `bytes` at `to`, which has room_for(bytes.size())
  // bytes; the end of it. A byte that has no character in the code page
  // becomes U+FFFD.
  char* convert(std::string_view bytes, char* to) const;

 private:
  // Each byte's UTF-8 in the first bytes of an 8-byte entry and its length
  // in the last: text converts with one 8-byte copy a byte, no branch.
  struct utf8_entry {
    unsigned char bytes[8];
  };
  static constexpr std::size_t length_at = 7;
  static constexpr std::size_t slack = sizeof(utf8_entry);
  utf8_entry characters_[256] = {};
};

}  // namespace qorvelin::tools
