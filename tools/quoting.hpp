#pragma once
// What the user typed, shown back in a message: in double quotes, with every
// byte accounted for. Valid UTF-8 other than control characters is kept as
// it is (quotes too: Hebrew numerals are full of them); a backslash, a
// control byte or a byte that is not part of valid UTF-8 (a NUL, an escape, a
// Windows-1255 letter) becomes an escape: \\ \t \n \r or \xHH.
//   quoted("2020-02-30")      -> "2020-02-30"
//   quoted({"20\0x", 4})      -> "20\x00x"
#include <string>
#include <string_view>

namespace qorvelin::tools {

std::string quoted(std::string_view text);

// Length of the valid UTF-8 sequence at the start of `text` (a shortest form
// of a scalar value), or 0 when it does not start with one.
std::size_t utf8_sequence_length(std::string_view text);

}  // namespace qorvelin::tools
