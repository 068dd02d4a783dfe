#pragma once
// One field of a record of a delimited file (CSV, tab-separated), found in
// one pass with every other byte left as it stands. A field that starts with
// a double quote is quoted as RFC 4180 has it: it runs to the closing quote,
// a doubled quote inside stands for one, and delimiters and line ends inside
// belong to the field, so a record may go on over several lines. Anything
// between a closing quote and the next delimiter is kept as text, as
// spreadsheet programs read it.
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

// A record read a byte at a time by the states of a CSV reader, which carry
// over from one line of the record to the next: each call of scan() reads
// only the bytes added since the last, so a record costs one pass however
// many lines it has.
class record_scanner {
 public:
  record_scanner(char delimiter, std::size_t field_number)
      : delimiter_(delimiter), wanted_(field_number) {}

  // A new record.
  void start();
  // The record as it stands, the bytes up to its last line end already read:
  // those after it are read.
  void scan(std::string_view record);
  // True while the record ends inside a quoted field, whose text then goes
  // on after the line end, on the next line.
  bool inside_quotes() const { return state_ == state::in_quoted_field; }
  // Where the quote that is still open opened.
  std::size_t open_quote() const { return open_quote_; }
  // Field field_number (from 1) of the record read, which is complete; false
  // when it has fewer.
  bool field(field_place& place) const;

 private:
  enum class state {
    start_of_field,  // of the record too: the first field starts at 0
    in_field,
    in_quoted_field,
    quote_in_quoted_field,
  };
  // A delimiter at `at` ends a field; the next starts after it.
  void next_field(std::size_t at);

  char delimiter_;
  std::size_t wanted_;
  state state_ = state::start_of_field;
  std::size_t scanned_ = 0;
  std::size_t field_ = 1;  // the field being read
  field_place place_;
  bool ended_ = false;  // the wanted field has its end in place_
  std::size_t open_quote_ = 0;
};

// Field `number` (from 1) of `record`; false when the record has fewer.
bool find_field(std::string_view record, char delimiter, std::size_t number, field_place& place);

// The text a field as written stands for: its quotes off, a doubled quote
// read as one.
std::string field_text(std::string_view written);

// True when `record` ends inside a quoted field.
bool ends_inside_quotes(std::string_view record, char delimiter);

// `text` added to `out` as a field: in quotes, each quote doubled, when it
// needs them as needs_quotes() has it.
void append_as_field(std::string& out, std::string_view text, char delimiter);

}  // namespace qorvelin::tools
