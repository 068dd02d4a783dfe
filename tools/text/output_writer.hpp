#pragma once
// Buffered standard output for fields and the text around them. Everything
// is gathered as the module's Windows-1255 bytes (the program's own text is
// ASCII, which the code page leaves as it is) and converted a chunk at a
// time, so a million lines cost a few hundred writes and converter calls.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tools/text/output_form.hpp"
#include "tools/text/text_converter.hpp"

namespace qorvelin::tools {

// `bytes` in hexadecimal as --hex writes a field ("20 E0 27"), 3 * size - 1
// characters at `to`; the end of them.
char* spell_hex_bytes(std::string_view bytes, char* to);

class field_writer {
 public:
  field_writer(std::FILE* out, output_form form);

  // A field as the module wrote it, in the chosen form.
  void field(std::string_view bytes);
  // A field written in place and its line end: line_room gives room for a
  // field of up to `size` bytes, line_written(length) takes the first
  // `length` of them as field() would, and adds "\n". Nothing else may be
  // written in between. Inline, as they run for every line.
  char* line_room(std::size_t size) {
    if (pending_.size() - used_ < size + 1) make_room(size + 1);
    return pending_.data() + used_;
  }
  void line_written(std::size_t length) {
    if (form_ == output_form::hex) {
      spell_hex(length);
    } else {
      used_ += length;
    }
    pending_[used_++] = '\n';
  }
  // The program's own ASCII text.
  void text(std::string_view ascii);
  // Bytes of the input written back as they stand, in no conversion: the
  // rest of a line of a delimited file.
  void verbatim(std::string_view bytes);
  // Writes out what is gathered; false once any write has failed.
  bool flush();
  bool failed() const { return failed_; }
  // The errno of the write that failed, 0 before any failure.
  int error() const { return error_; }

 private:
  char* room(std::size_t size);
  // What is gathered, converted and handed to stdio, without fflush.
  void write_pending();
  // Flushes to make room for `size` bytes.
  void make_room(std::size_t size);
  // The field written in place at the end, in hex.
  void spell_hex(std::size_t length);

  std::FILE* out_;
  output_form form_;
  std::vector<char> pending_;
  std::size_t used_ = 0;
  windows_1255_to_utf8 converter_;
  std::string hex_field_;  // a field written in place, copied out to be spelt
  bool failed_ = false;
  int error_ = 0;
};

}  // namespace qorvelin::tools
