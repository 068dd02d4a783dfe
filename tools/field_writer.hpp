#pragma once
// Buffered standard output for fields and the text around them. Everything
// is gathered as the module's Windows-1255 bytes (the program's own text is
// ASCII, which the code page leaves as it is) and converted a chunk at a
// time, so a million lines cost a few hundred writes and converter calls.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tools/text_converter.hpp"

namespace qorvelin::tools {

enum class output_form { utf8, windows_1255, hex };

class field_writer {
 public:
  field_writer(std::FILE* out, output_form form);

  // False with `error` when the output converter is not available.
  bool open(std::string& error);
  // A field as the module wrote it, in the chosen form.
  void field(std::string_view bytes);
  // The program's own ASCII text.
  void text(std::string_view ascii);
  // Writes out what is gathered; false once any write has failed.
  bool flush();
  bool failed() const { return failed_; }
  // The errno of the write that failed, 0 before any failure.
  int error() const { return error_; }

 private:
  char* room(std::size_t size);

  std::FILE* out_;
  output_form form_;
  std::vector<char> pending_;
  std::size_t used_ = 0;
  windows_1255_to_utf8 converter_;
  bool failed_ = false;
  int error_ = 0;
};

}  // namespace qorvelin::tools
