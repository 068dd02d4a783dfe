#include "tools/standard_input.hpp"

#include <cstring>
#include <string>
#include <string_view>

#include "tools/format_range.hpp"
#include "tools/inputs.hpp"
#include "tools/line_reader.hpp"

namespace qorvelin::tools {

namespace {

// The lines at the start of the reader's buffer while each is a plain whole
// day count, the usual input, read in place: no line search, trim or general
// parse, and the module writes each field straight into the output. What
// write_value does for one width. `line` is the number of the line before;
// the number of lines taken.
std::uint64_t convert_plain_day_counts(field_output& out, line_reader& reader, std::uint64_t line) {
  field_writer& writer = out.writer();
  const std::int32_t width = out.settings().width;
  const std::string_view buffered = reader.buffered();
  std::string_view rest = buffered;
  std::uint64_t taken = 0;
  double value = 0;
  while (!writer.failed()) {
    const std::size_t length = plain_day_count_line(rest, value);
    if (length == 0) break;
    const std::string_view text = rest.substr(0, length - 1);
    rest.remove_prefix(length);
    ++taken;
    std::string_view field;
    if (!out.format(text, line + taken, value, width, field, writer.line_room(out.field_room()))) {
      writer.text("\n");
      continue;
    }
    writer.line_written(field.size());
    if (!hebdate_value_accepted(value)) out.note_asterisks(text, line + taken);
  }
  reader.skip(buffered.size() - rest.size());
  return taken;
}

}  // namespace

void convert_standard_input(field_output& out) {
  field_writer& writer = out.writer();
  line_reader reader(
      0, [](void* context) { static_cast<field_writer*>(context)->flush(); }, &writer);
  const options& o = out.settings();
  const bool plain_counts = o.kind == input_kind::day_counts && !o.all_widths;
  std::string_view line;
  std::uint64_t number = 0;
  while (!writer.failed()) {
    if (plain_counts) number += convert_plain_day_counts(out, reader, number);
    if (writer.failed() || !reader.next(line)) break;
    ++number;
    line = trimmed(line);
    bool written = false;
    if (line.empty()) {
      out.fail(number, "empty line");
    } else {
      written = out.write_input(line, number);
    }
    // One line out for every line in, so that the output lines up with the
    // input; a table has no such line to keep.
    if (!written && !o.all_widths) writer.text("\n");
  }
  if (reader.failed()) {
    out.fail(0, std::string("cannot read standard input: ") + std::strerror(reader.error()));
  }
}

}  // namespace qorvelin::tools
