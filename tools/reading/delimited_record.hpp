#pragma once
// One field of a line of a delimited file (CSV, tab-separated), found and
// replaced with every other byte left as it stands. A field that starts with
// a double quote is quoted as RFC 4180 has it: it runs to the closing quote,
// a doubled quote inside stands for one, and delimiters and line ends inside
// belong to the field. Anything between a closing quote and the next
// delimiter is kept as text, as spreadsheet programs read it.
//   find_field("a,\"b,c\",d", ',', 3, place)   -> place {8, 9}: d
//   field_text("\"say \"\"hi\"\"\"")           -> say "hi"
#include <cstddef>
#include <string>
#include <string_view>

namespace qorvelin::tools {

// Where a field lies in its record, quotes included: the bytes [begin, end).
struct field_place {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// Field `number` (from 1) of `record`; false when the record has fewer.
bool find_field(std::string_view record, char delimiter, std::size_t number, field_place& place);

// The text a field as written stands for: its quotes off, a doubled quote
// read as one.
std::string field_text(std::string_view written);

// True when `record` ends inside a quoted field, whose text then goes on
// after the line end, on the next line.
bool ends_inside_quotes(std::string_view record, char delimiter);

// `text` added to `out` as a field: in quotes, each quote doubled, when it
// holds the delimiter, a line end or a quote. With a tab as the delimiter
// only a quote at the start calls for quotes, as tab-separated files leave
// quotes inside a field as they are; the Hebrew numerals are full of them.
void append_as_field(std::string& out, std::string_view text, char delimiter);

}  // namespace qorvelin::tools
