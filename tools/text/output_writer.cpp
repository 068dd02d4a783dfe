/*
 * Buffers output text and turns it, as it arrives, into UTF-8, Windows-1255 or spelt hex bytes,
 * with quoting for delimited fields. Text comes as runs that each say which encoding they hold,
 * and the form chosen at construction decides whether a run is copied or converted. The bytes
 * collect at the front of pending_, used_ counting them, until make_room or flush sends them to
 * the file. Without a file the buffer grows instead and holds everything. The first failure is
 * remembered, and later pending bytes are dropped.
 */
#include "tools/text/output_writer.hpp"

#include <cassert>
#include <cerrno>
#include <cstring>

#include <algorithm>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "tools/text/quoting.hpp"
#include "tools/text/text_constants.hpp"
#include "tools/text/text_encoding.hpp"

namespace qorvelin::tools {

namespace {
constexpr std::size_t chunk_size = 64 * 1024;
constexpr char quote = '"';
// A padded field longer than this (a wide -w) takes the plain way.
constexpr std::size_t largest_padded_field = 256;
}  // namespace

// Writes two digits a byte with a blank between bytes and no terminator, so n bytes need 3n - 1
// characters: 0x31 0x32 becomes "31 32", five of them. Returns the end of the text.
char* spell_hex_bytes(std::string_view bytes, char* to) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) *to++ = ' ';
    // Where char is signed, a byte from 0x80 up would be negative and index before the digit
    // table.
    const auto byte = static_cast<unsigned char>(bytes[i]);
    *to++ = hex_digits[byte >> 4];
    *to++ = hex_digits[byte & 0x0F];
  }
  return to;
}

bool needs_quotes(std::span<const text_run> text, char delimiter) {
  // A tab-separated field needs quotes for a quote at its start alone.
  const bool quote_inside = delimiter != '\t';
  // Stays true across empty runs, so the start of the field is the first byte of the first run
  // that has one.
  bool first = true;
  for (const text_run& run : text) {
    if (run.bytes.empty()) continue;
    if (first && run.bytes[0] == quote) return true;
    first = false;
    const std::string_view b = run.bytes;
    const auto npos = std::string_view::npos;
    if ((quote_inside && b.find(quote) != npos) || b.find(delimiter) != npos ||
        b.find('\n') != npos || b.find('\r') != npos) {
      return true;
    }
  }
  return false;
}

// Answers true when either file cannot be examined, so false means the two are known to differ.
bool same_file(std::FILE* one, std::FILE* other) {
#if defined(_WIN32)
  (void)one;
  (void)other;
  return true;  // no file identity to compare: keep the order
#else
  struct stat a {};
  struct stat b {};
  if (fstat(fileno(one), &a) != 0 || fstat(fileno(other), &b) != 0) return true;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
#endif
}

output_writer::output_writer(std::FILE* out, output_form form)
    : out_(out), form_(form), pending_(chunk_size) {}

// Pending bytes go out before a piece larger than a chunk is written directly, or the output would
// change order. Without a file even such a piece is copied into the buffer.
void output_writer::copy_long(std::string_view bytes) {
  if (bytes.size() > chunk_size && out_ != nullptr) {
    // A record of many lines: written from where it is.
    write_pending();
    if (!failed_) failed_ = std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size();
    if (failed_ && error_ == 0) error_ = errno != 0 ? errno : EIO;
    return;
  }
  char* const to = room(bytes.size());
  std::memcpy(to, bytes.data(), bytes.size());
  taken(to + bytes.size());
}

void output_writer::windows_1255(std::string_view bytes) {
  if (form_ != output_form::utf8) {
    copy(bytes);
    return;
  }
  // A long piece (a month grid) a chunk at a time, so the buffer keeps its size.
  while (!bytes.empty()) {
    const std::string_view part = bytes.substr(0, chunk_size / 4);
    bytes.remove_prefix(part.size());
    taken(converter_.convert(part, room(windows_1255_to_utf8::room_for(part.size()))));
  }
}

// In the Windows-1255 form each character becomes its one byte, or an escape if the code page has
// none. A malformed sequence is escaped one byte at a time, so the loop always advances.
void output_writer::utf8(std::string_view text) {
  if (form_ != output_form::windows_1255) {
    copy(text);
    return;
  }
  while (!text.empty()) {
    char32_t c = 0;
    const std::size_t sequence = utf8_sequence(text, c);
    char byte = 0;
    if (sequence != 0 && windows_1255_byte(c, byte)) {
      copy({&byte, 1});
      text.remove_prefix(sequence);
      continue;
    }
    const std::size_t length = sequence == 0 ? 1 : sequence;
    copy(message_in_windows_1255(text.substr(0, length)));  // its escapes
    text.remove_prefix(length);
  }
}

void output_writer::hex(std::string_view bytes) {
  // The test for empty input matters because 3 * 0 - 1 would wrap to a huge size.
  if (!bytes.empty()) taken(spell_hex_bytes(bytes, room(3 * bytes.size() - 1)));
}

// Hex spells Windows-1255 bytes, so runs of UTF-8 are converted first and the whole field is
// joined in one reused buffer, which keeps the blanks between bytes right across runs.
void output_writer::gather_windows_1255(std::span<const text_run> runs) {
  hex_bytes_.clear();
  for (const text_run& run : runs) {
    if (run.kind == text_kind::windows_1255) {
      hex_bytes_.append(run.bytes);
    } else {
      hex_bytes_.append(message_in_windows_1255(run.bytes));
    }
  }
}

void output_writer::field(std::span<const text_run> runs) {
  if (form_ == output_form::hex) {
    gather_windows_1255(runs);
    hex(hex_bytes_);
    return;
  }
  for (const text_run& run : runs) {
    if (run.kind == text_kind::windows_1255) {
      windows_1255(run.bytes);
    } else {
      utf8(run.bytes);
    }
  }
}

void output_writer::with_quotes_doubled(const text_run& run) {
  if (run.kind == text_kind::windows_1255 && form_ == output_form::utf8) {
    // The quotes doubled as the text converts, in one pass (the csv row of
    // scripts/stdin_speed.py). plain: the parts as below.
    std::string_view rest = run.bytes;
    while (!rest.empty()) {
      const std::string_view part = rest.substr(0, chunk_size / 4);
      rest.remove_prefix(part.size());
      // Room is asked for twice the part because every byte of it may be a quote.
      taken(
          quoting_converter_.convert(part, room(windows_1255_to_utf8::room_for(2 * part.size()))));
    }
    return;
  }
  std::string_view rest = run.bytes;
  for (;;) {
    // For a"b the first pass writes a" and one more quote, and the second finds none, writes b and
    // returns.
    const std::size_t at = rest.find(quote);
    // Up to and with the quote, then the quote again.
    const std::string_view part =
        rest.substr(0, at == std::string_view::npos ? rest.size() : at + 1);
    if (run.kind == text_kind::windows_1255) {
      windows_1255(part);
    } else {
      utf8(part);
    }
    if (at == std::string_view::npos) return;
    copy({&quote, 1});
    rest.remove_prefix(at + 1);
  }
}

void output_writer::delimited_field(std::span<const text_run> runs, char delimiter) {
  if (form_ == output_form::hex) {
    // The quotes as the hex digits need them, which hold no quote.
    gather_windows_1255(runs);
    // The text is spelt aside first, because the opening quote depends on whether the delimiter
    // occurs in it, as a blank does between two bytes.
    hex_text_.resize(hex_bytes_.empty() ? 0 : 3 * hex_bytes_.size() - 1);
    spell_hex_bytes(hex_bytes_, hex_text_.data());
    const text_run spelt{text_kind::utf8, hex_text_};
    const bool quoted_text = needs_quotes(std::span<const text_run>(&spelt, 1), delimiter);
    if (quoted_text) ascii("\"");
    ascii(hex_text_);
    if (quoted_text) ascii("\"");
    return;
  }
  if (!needs_quotes(runs, delimiter)) {
    field(runs);
    return;
  }
  ascii("\"");
  for (const text_run& run : runs) with_quotes_doubled(run);
  ascii("\"");
}

// Writes the field without its leading padding; blanks counts those bytes and must not exceed the
// field's size. Quoting is judged on the text after the padding, where a leading quote counts.
void output_writer::delimited_padded_field(std::string_view field, std::size_t blanks,
                                           char delimiter) {
  const text_run cell{text_kind::windows_1255, field.substr(blanks)};
  const std::span<const text_run> runs(&cell, 1);
  if (form_ != output_form::utf8 || field.size() > largest_padded_field) {
    delimited_field(runs, delimiter);
    return;
  }
  const bool quoted = needs_quotes(runs, delimiter);
  // Room for all of it first, so that nothing is written out between the
  // conversion and the taking back.
  room(windows_1255_to_utf8::room_for(2 * field.size()) + 2);
  if (quoted) pending_[used_++] = quote;
  char* const start = pending_.data() + used_;
  char* const end = (quoted ? quoting_converter_ : converter_).convert(field, start);
  const auto written = static_cast<std::size_t>(end - start);
  // The padding was converted too, one byte for each blank, so moving the rest down removes it: 5
  // ASCII bytes with 3 blanks leave 2. The ranges can overlap, hence memmove.
  std::memmove(start, start + blanks, written - blanks);
  used_ += written - blanks;
  if (quoted) pending_[used_++] = quote;
}

void output_writer::make_room(std::size_t size) {
  if (out_ == nullptr) {
    // At least doubling keeps the total copying proportional to the text, and used_ + size covers
    // a piece larger than that.
    pending_.resize(std::max(2 * pending_.size(), used_ + size));
    return;
  }
  write_pending();
  if (size > pending_.size()) pending_.resize(size);
}

// Empties the buffer even after a failure, so a broken output cannot make it grow, and then
// flushes after_, whose output thus follows these bytes.
void output_writer::write_pending() {
  if (used_ > 0 && !failed_) {
    std::string_view out(pending_.data(), used_);
    if (visual_ != nullptr) out = visual_->lines(out);
    failed_ = std::fwrite(out.data(), 1, out.size(), out_) != out.size();
    // Keeps the first error's number, with EIO standing in when errno was not set.
    if (failed_ && error_ == 0) error_ = errno != 0 ? errno : EIO;
  }
  used_ = 0;
  if (after_ != nullptr) after_->flush();
}

// What visual_ still holds is written only here, once the pending bytes have passed through it.
// With no file there is nothing to do and the result is true.
bool output_writer::flush() {
  if (out_ == nullptr) return true;
  write_pending();
  if (visual_ != nullptr && !failed_) {
    const std::string_view rest = visual_->rest();
    failed_ = std::fwrite(rest.data(), 1, rest.size(), out_) != rest.size();
  }
  if (!failed_) failed_ = std::fflush(out_) != 0;
  if (failed_ && error_ == 0) error_ = errno != 0 ? errno : EIO;
  return !failed_;
}

}  // namespace qorvelin::tools
