#pragma once
// The module's fields for hebdate's inputs, written out, and the messages
// about inputs that failed, counted for the exit status.
#include <cstdint>
#include <span>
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

// "hebdate: MESSAGE" on standard error at once, in the encoding of the
// output: Windows-1255 for an output in that code page, else UTF-8. For the
// program's messages before any output; field_output's go through its own
// buffered writer.
void report(std::string_view message, output_form form);

class field_output {
 public:
  // With `format`, each input's text is that template's instead of the field.
  field_output(const options& o, const host::loaded_module& module, output_writer& out,
               date_template* format = nullptr);
  field_output(const field_output&) = delete;
  field_output& operator=(const field_output&) = delete;
  ~field_output();

  const options& settings() const { return options_; }
  output_writer& writer() { return out_; }
  std::uint64_t failures() const { return failures_; }

  // One input as it came; `line` is its line number on standard input, 0 for
  // an argument. False when it failed and nothing was written.
  bool write_input(std::string_view text, std::uint64_t line);
  // The field of one input as a field of a delimited record, quoted as the
  // text written needs, without the module's leading blanks unless -w asks
  // for its width; empty after a message when the input fails. An empty or
  // blank cell is missing data, not a fault: `as_it_came` is written for it,
  // with no message.
  void write_delimited_field(std::string_view text, std::string_view as_it_came,
                             std::uint64_t line);
  // The end of a stream of lines: the count of the lines whose hint was
  // given at the first of them alone.
  void end_of_stream();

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
  // The module's or +FORMAT's field of one input, in runs valid until the
  // next call; false after a message. An empty input gives no runs.
  bool field_of_input(std::string_view text, std::uint64_t line, std::span<const text_run>& runs);
  // The one field of reading_, the module's or +FORMAT's; false after a
  // message.
  bool field_of_reading(std::string_view text, std::uint64_t line, std::span<const text_run>& runs);
  // +FORMAT's text of reading_ in `runs_`; false after a message.
  bool fill_template(std::string_view text, std::uint64_t line);
  // The same for a template that shows the time; false with problem_.
  bool write_timed_template(const hebrew_date& date);
  void write_gregorian(std::string_view after);
  void write_table_heading();
  // A number in the digits std::to_chars writes.
  template <typename number>
  void write_number(number value);

  const options& options_;
  const host::loaded_module& module_;
  output_writer& out_;
  // Messages, buffered and written out after the output they are about;
  // one at a time when both streams are one file, to keep their order.
  output_writer messages_;
  bool one_file_;
  date_template* template_;  // null without +FORMAT
  std::vector<text_run> runs_;
  std::vector<char> buffer_;
  std::string problem_;
  std::uint64_t hinted_lines_ = 0;  // of the stream, whose first hint alone is given
  bool stream_hinted_ = false;
  std::uint64_t failures_ = 0;
  std::uint64_t tables_ = 0;
  // The input being written; after the counters, which the filter touches
  // on every line.
  date_reading reading_;
};

}  // namespace qorvelin::tools
