/*
 * Splits and rebuilds quoted fields with a four-state scanner that stores only offsets, never
 * pointers into the record. start() resets it, scan() advances it as the record grows, and field()
 * reads the result once the record is whole. The one-shot functions run a fresh scanner over a
 * complete record.
 */
#include "tools/reading/delimited_record.hpp"

#include "tools/text/output_writer.hpp"

namespace qorvelin::tools {

namespace {
constexpr char quote = '"';
}  // namespace

void record_scanner::start() {
  // open_quote_ keeps its old value, which means something only while inside_quotes() is true.
  state_ = state::start_of_field;
  scanned_ = 0;
  field_ = 1;
  place_ = {};
  ended_ = false;
}

void record_scanner::next_field(std::size_t at) {
  if (field_ == wanted_) {
    place_.end = at;
    ended_ = true;
  }
  ++field_;
  // Field 1 never passes here: its begin is the 0 that place_ starts with.
  if (field_ == wanted_) place_.begin = at + 1;
  state_ = state::start_of_field;
}

void record_scanner::scan(std::string_view record) {
  // The record must still begin with the bytes scanned before; its buffer may have moved.
  std::size_t i = scanned_;
  while (i < record.size()) {
    switch (state_) {
      case state::start_of_field:
        if (record[i] == quote) {
          state_ = state::in_quoted_field;
          open_quote_ = i;
        } else if (record[i] == delimiter_) {
          next_field(i);
        } else {
          state_ = state::in_field;
        }
        ++i;
        break;
      case state::in_field: {  // a quote here is text: to the delimiter
        const std::size_t at = record.find(delimiter_, i);
        if (at == std::string_view::npos) {
          i = record.size();
        } else {
          next_field(at);
          i = at + 1;
        }
        break;
      }
      case state::in_quoted_field: {  // a delimiter or line end here is text
        const std::size_t at = record.find(quote, i);
        if (at == std::string_view::npos) {
          i = record.size();
        } else {
          // Whether this quote closes the field or is half of a pair depends on the next byte,
          // which may come only with the next call.
          state_ = state::quote_in_quoted_field;
          i = at + 1;
        }
        break;
      }
      case state::quote_in_quoted_field:
        if (record[i] == quote) {  // doubled: one quote of the text
          state_ = state::in_quoted_field;
        } else if (record[i] == delimiter_) {
          next_field(i);
        } else {  // text after the closing quote
          state_ = state::in_field;
        }
        ++i;
        break;
    }
  }
  scanned_ = i;
}

bool record_scanner::field(field_place& place) const {
  if (field_ < wanted_) return false;
  place = place_;
  // The last field has no delimiter after it: in "a,b" field 2 is {2, 3}, and in "a," it is the
  // empty {2, 2}.
  if (!ended_) place.end = scanned_;
  return true;
}

bool find_field(std::string_view record, char delimiter, std::size_t number, field_place& place) {
  record_scanner scanner(delimiter, number);
  scanner.scan(record);
  return scanner.field(place);
}

bool ends_inside_quotes(std::string_view record, char delimiter) {
  // Any field number would do, since the states run on past the wanted field.
  record_scanner scanner(delimiter, 1);
  scanner.scan(record);
  return scanner.inside_quotes();
}

std::string field_text(std::string_view written) {
  if (written.empty() || written[0] != quote) return std::string(written);
  std::string text;
  std::size_t i = 1;
  for (; i < written.size(); ++i) {
    if (written[i] == quote) {
      // Written "a""b"c gives a"bc: the pair adds one quote, the next quote closes, and c is
      // appended below.
      if (i + 1 < written.size() && written[i + 1] == quote) {
        text += quote;
        ++i;
        continue;
      }
      ++i;  // past the closing quote: the rest is text as it stands
      break;
    }
    text += written[i];
  }
  if (i < written.size()) text.append(written.substr(i));
  return text;
}

void append_as_field(std::string& out, std::string_view text, char delimiter) {
  const text_run run{text_kind::utf8, text};
  if (!needs_quotes(std::span<const text_run>(&run, 1), delimiter)) {
    out.append(text);
    return;
  }
  // say "hi" becomes "say ""hi""", which field_text() turns back.
  out += quote;
  for (const char c : text) {
    if (c == quote) out += quote;
    out += c;
  }
  out += quote;
}

}  // namespace qorvelin::tools
