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
    if (!out.format(text, line + taken, value, width, field, writer.line_room(out.field_room())))
      continue;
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
    if (writer.failed()) break;
    const line_reader::result result = reader.next(line);
    if (result == line_reader::result::end) break;
    ++number;
    if (result == line_reader::result::too_long) {
      out.fail(number, "line too long");
      continue;
    }
    line = trimmed(line);
    if (line.empty()) {
      out.fail(number, "empty line");
      continue;
    }
    out.write_input(line, number);
  }
  if (reader.failed()) {
    out.fail(0, std::string("cannot read standard input: ") + std::strerror(reader.error()));
  }
}

}  // namespace qorvelin::tools
