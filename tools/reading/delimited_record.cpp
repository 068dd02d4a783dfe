#include "tools/reading/delimited_record.hpp"

namespace qorvelin::tools {

namespace {

constexpr char quote = '"';

// The end of the field that starts at `at`; `closed` false when its quotes
// are still open at the end of the record.
std::size_t field_end(std::string_view record, std::size_t at, char delimiter, bool& closed) {
  closed = true;
  if (at < record.size() && record[at] == quote) {
    std::size_t i = at + 1;
    for (;;) {
      if (i >= record.size()) {
        closed = false;
        return record.size();
      }
      if (record[i] == quote) {
        if (i + 1 < record.size() && record[i + 1] == quote) {
          i += 2;
          continue;
        }
        break;
      }
      ++i;
    }
    at = i + 1;
  }
  const std::size_t next = record.find(delimiter, at);
  return next == std::string_view::npos ? record.size() : next;
}

}  // namespace

bool find_field(std::string_view record, char delimiter, std::size_t number, field_place& place) {
  std::size_t at = 0;
  for (std::size_t field = 1;; ++field) {
    bool closed = true;
    const std::size_t end = field_end(record, at, delimiter, closed);
    if (field == number) {
      place = {at, end};
      return true;
    }
    if (end == record.size()) return false;
    at = end + 1;
  }
}

std::string field_text(std::string_view written) {
  if (written.empty() || written[0] != quote) return std::string(written);
  std::string text;
  std::size_t i = 1;
  for (; i < written.size(); ++i) {
    if (written[i] == quote) {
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

bool ends_inside_quotes(std::string_view record, char delimiter) {
  std::size_t at = 0;
  for (;;) {
    bool closed = true;
    const std::size_t end = field_end(record, at, delimiter, closed);
    if (!closed) return true;
    if (end == record.size()) return false;
    at = end + 1;
  }
}

void append_as_field(std::string& out, std::string_view text, char delimiter) {
  const char breaks[] = {delimiter, '\r', '\n'};
  const bool quotes_inside = delimiter != '\t' && text.find(quote) != std::string_view::npos;
  const bool needs_quotes =
      quotes_inside || (!text.empty() && text[0] == quote) ||
      text.find_first_of(std::string_view(breaks, sizeof breaks)) != std::string_view::npos;
  if (!needs_quotes) {
    out.append(text);
    return;
  }
  out += quote;
  for (const char c : text) {
    if (c == quote) out += quote;
    out += c;
  }
  out += quote;
}

}  // namespace qorvelin::tools
