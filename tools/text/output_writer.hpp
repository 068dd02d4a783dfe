#pragma once
// The one way out for hebdate's text: a buffer in the output's own form
// (UTF-8, the module's Windows-1255, or --hex), filled through entry points
// named by what goes in. Each piece is converted as it is appended, so a
// piece already in the output's form is a copy, and the buffer goes out in
// a few large writes: a million lines cost a few hundred.
#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/text/output_form.hpp"
#include "tools/text/text_converter.hpp"
#include "tools/text/visual_lines.hpp"

namespace qorvelin::tools {

// The two encodings a piece of a field can be in.
enum class text_kind : unsigned char { windows_1255, utf8 };

// A piece of a field made of several, such as a +FORMAT template's text.
struct text_run {
  text_kind kind = text_kind::windows_1255;
  std::string_view bytes;
};

// `bytes` in hexadecimal as --hex writes a field ("20 E0 27"), 3 * size - 1
// characters at `to`; the end of them.
char* spell_hex_bytes(std::string_view bytes, char* to);

// Whether `text`, written as a field of a delimited record, needs quotes
// (RFC 4180): it holds the delimiter or a line end, starts with a quote, or
// holds one anywhere but in a tab-separated file, which leaves quotes inside
// a field as they are (the Hebrew numerals are full of them). The runs are
// one text; their delimiter and quotes are ASCII, the same byte in both
// encodings.
bool needs_quotes(std::span<const text_run> text, char delimiter);

// Whether two streams write to one file (standard output and error sent to
// one place), where the order of their writes shows.
bool same_file(std::FILE* one, std::FILE* other);

class output_writer {
 public:
  // With `out` null, a writer that only gathers, for gathered().
  output_writer(std::FILE* out, output_form form);
  output_writer(const output_writer&) = delete;
  output_writer& operator=(const output_writer&) = delete;

  // Windows-1255 bytes (the module's, or a left-to-right mark), in the
  // output's encoding: converted to UTF-8 for a UTF-8 output, else copied;
  // field() is the one that spells a field in hex.
  void windows_1255(std::string_view bytes);
  // UTF-8 text, in the output's encoding: in Windows-1255 each character the
  // code page lacks becomes escapes of its bytes, as quoted() writes them.
  void utf8(std::string_view text);
  // The program's own ASCII text, the same bytes in every form. Inline, as
  // these two run several times a line.
  void ascii(std::string_view text) {
    assert(std::none_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; }));
    copy(text);
  }
  // Bytes of the input written back as they came: a delimited record's
  // other fields, a byte-order mark.
  void input(std::string_view bytes) { copy(bytes); }
  // `bytes` spelt in hexadecimal.
  void hex(std::string_view bytes);

  // A field of the module: in hex for --hex, else as windows_1255().
  void field(std::string_view bytes) {
    const text_run run{text_kind::windows_1255, bytes};
    field(std::span<const text_run>(&run, 1));
  }
  // A field in runs: for --hex all its bytes in Windows-1255, spelt as one.
  void field(std::span<const text_run> runs);
  // The same as a field of a delimited record with `delimiter`: in quotes,
  // each quote doubled, when the text written needs them.
  void delimited_field(std::span<const text_run> runs, char delimiter);
  // The module's right-justified `field` as delimited_field() writes it
  // without its first `blanks` bytes, which are blanks. The whole field is
  // converted and the blanks' bytes (one each) taken back after it: its
  // length is the same on every line, where the cells' lengths vary and the
  // converter's loop with them.
  //   plain: delimited_field() of field.substr(blanks)   (scripts/stdin_speed.py: csv)
  void delimited_padded_field(std::string_view field, std::size_t blanks, char delimiter);

  // A field written in place and its line end: line_room gives room for a
  // field of up to `size` Windows-1255 bytes, line_written(length) takes the
  // first `length` of them as field() would, and adds "\n". Nothing else may
  // be written in between. Inline, as they run for every line.
  char* line_room(std::size_t size) {
    if (form_ != output_form::windows_1255) {
      if (in_place_.size() < size) in_place_.resize(size);
      return in_place_.data();
    }
    if (pending_.size() - used_ < size + 1) make_room(size + 1);
    return pending_.data() + used_;
  }
  void line_written(std::size_t length) {
    if (form_ == output_form::windows_1255) {
      used_ += length;
    } else if (form_ == output_form::utf8) {
      const std::string_view bytes(in_place_.data(), length);
      taken(converter_.convert(bytes, room(windows_1255_to_utf8::room_for(length) + 1)));
    } else {
      hex({in_place_.data(), length});
      room(1);
    }
    pending_[used_++] = '\n';
  }

  // `after` is flushed whenever this writer is, right after it: standard
  // error's messages go out with the output they are about.
  void flush_with(output_writer* after) { after_ = after; }
  // What is gathered and not yet written out.
  std::string_view gathered() const { return {pending_.data(), used_}; }
  // Each line from now on in visual order as it goes out (--visual); the
  // writer does not own `lines`. Null: as they are.
  void reorder_lines(visual_lines* lines) { visual_ = lines; }
  // Writes out what is gathered; false once any write has failed.
  bool flush();
  bool failed() const { return failed_; }
  // The errno of the write that failed, 0 before any failure.
  int error() const { return error_; }

 private:
  // Room for `size` bytes at the end of the buffer, not yet taken; give
  // back the end of what was written with taken().
  char* room(std::size_t size) {
    if (pending_.size() - used_ < size) make_room(size);
    return pending_.data() + used_;
  }
  void taken(const char* end) { used_ = static_cast<std::size_t>(end - pending_.data()); }
  void copy(std::string_view bytes) {
    if (bytes.size() > pending_.size() - used_) {
      copy_long(bytes);
      return;
    }
    std::memcpy(pending_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  // copy() of bytes that do not fit the room left.
  void copy_long(std::string_view bytes);
  // Writes out what is gathered to make room for `size` bytes.
  void make_room(std::size_t size);
  void write_pending();
  // The runs as Windows-1255 bytes in hex_bytes_, for --hex.
  void gather_windows_1255(std::span<const text_run> runs);
  // `run` as field() writes it, each quote doubled.
  void with_quotes_doubled(const text_run& run);

  std::FILE* out_;
  output_form form_;
  std::vector<char> pending_;
  std::size_t used_ = 0;
  windows_1255_to_utf8 converter_;
  windows_1255_to_utf8 quoting_converter_{true};  // for a field in quotes
  std::vector<char> in_place_;  // a field written in place, for a form that converts it
  std::string hex_bytes_, hex_text_;
  output_writer* after_ = nullptr;
  visual_lines* visual_ = nullptr;
  bool failed_ = false;
  int error_ = 0;
};

}  // namespace qorvelin::tools
