#pragma once
// The module's fields for hebdate's inputs, written out, and the messages
// about inputs that failed, counted for the exit status.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/module_loader.hpp"
#include "render/format_request.hpp"
#include "tools/program/command_line.hpp"
#include "tools/reading/date_reading.hpp"
#include "tools/showing/date_template.hpp"
#include "tools/text/output_writer.hpp"

namespace qorvelin::tools {

// "hebdate: MESSAGE" on standard error, in the encoding of the output:
// Windows-1255 for an output in that code page, else UTF-8.
void report(std::string_view message, output_form form);

class field_output {
 public:
  // With `format`, each input's text is that template's instead of the field.
  field_output(const options& o, const host::loaded_module& module, field_writer& out,
               date_template* format = nullptr);

  const options& settings() const { return options_; }
  field_writer& writer() { return out_; }
  std::uint64_t failures() const { return failures_; }

  // One input as it came; `line` is its line number on standard input, 0 for
  // an argument. False when it failed and nothing was written.
  bool write_input(std::string_view text, std::uint64_t line);
  // The module's field of one input, in the output's own buffer until the
  // next call; false after a message. An empty input gives an empty field,
  // as a record's empty cell is kept.
  bool field_of_input(std::string_view text, std::uint64_t line, std::string_view& field);

  // The module's field of `value` at `width`, written at `to` (room for
  // field_room() bytes; the output's own buffer by default). Inline, as it
  // runs for every line.
  bool format(std::string_view text, std::uint64_t line, double value, std::int32_t width,
              std::string_view& field, char* to = nullptr) {
    if (to == nullptr) to = buffer_.data();
    format_request request{};
    request.width = width;
    request.decimals = 0;
    request.value = &value;
    request.output = to;
    request.output_length = -1;
    request.flags = options_.validate ? request_validate : 0;
    const std::uint32_t status = module_.format_value(request);
    if (status != status_done ||
        static_cast<std::uint32_t>(request.output_length) > buffer_.size()) {  // or below 0
      report_format_failure(text, line, width, status, request.output_length);
      return false;
    }
    field = {to, static_cast<std::size_t>(request.output_length)};
    return true;
  }
  std::size_t field_room() const { return buffer_.size(); }

  // The message for a field of asterisks.
  void note_asterisks(std::string_view text, std::uint64_t line);
  // A message about the input at `line` (0: not a line), counted as failed.
  void fail(std::uint64_t line, const std::string& message);
  // The same for an input that was still written, not counted.
  void note(std::uint64_t line, const std::string& message);

 private:
  // Kept out of format(): inlined there, these messages gave it a large
  // frame, paid on every field.
  [[gnu::noinline]] void report_format_failure(std::string_view text, std::uint64_t line,
                                               std::int32_t width, std::uint32_t status,
                                               std::int32_t output_length);
  // The input read into reading_, with a message for a refusal (counted) or
  // a hint; an empty input is the caller's to report or keep.
  reading_outcome read_input(std::string_view text, std::uint64_t line);
  // The field, or the table of fields, of reading_; false when the module
  // gave no field, after a message.
  bool write_value(std::string_view text, std::uint64_t line);
  // The one field of reading_, the module's or +FORMAT's; false after a
  // message.
  bool field_of_reading(std::string_view text, std::uint64_t line, std::string_view& field);
  // +FORMAT's text of reading_ in `templated_`; false after a message.
  bool fill_template(std::string_view text, std::uint64_t line);
  void write_gregorian(std::string_view after);
  void write_table_heading(std::string_view text);

  const options& options_;
  const host::loaded_module& module_;
  field_writer& out_;
  date_template* template_;  // null without +FORMAT
  std::string templated_;
  std::vector<char> buffer_;
  std::string problem_;
  std::uint64_t failures_ = 0;
  std::uint64_t tables_ = 0;
  date_reading reading_;  // the input being written
};

}  // namespace qorvelin::tools
