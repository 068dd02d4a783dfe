#include "tools/program/line_filter.hpp"

#include <cstring>
#include <string>
#include <string_view>

#include "render/hebdate_format.hpp"
#include "tools/reading/delimited_record.hpp"
#include "tools/reading/gregorian_reading.hpp"
#include "tools/reading/line_reader.hpp"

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

void report_read_error(field_output& out, const line_reader& reader) {
  if (reader.failed()) {
    out.fail(0, std::string("cannot read standard input: ") + std::strerror(reader.error()));
  }
}

// The column name added with --append --header.
constexpr std::string_view appended_name = "Hebrew date";

// A converted field as a field of the record, quoted as the text written
// needs: with --hex its hex digits, which hold no quote; otherwise the
// module's bytes, whose quotes and delimiter stay the same bytes in UTF-8.
void write_converted(field_writer& writer, const options& o, std::string_view field,
                     std::string& scratch, std::string& converted) {
  converted.clear();
  if (o.form != output_form::hex) {
    append_as_field(converted, field, o.delimiter);
    writer.field(converted);
    return;
  }
  scratch.resize(field.empty() ? 0 : 3 * field.size() - 1);
  spell_hex_bytes(field, scratch.data());
  append_as_field(converted, scratch, o.delimiter);
  writer.verbatim(converted);
}

// --field: each record (a line, or more where a quoted field holds line ends)
// written back with field N converted, or with --append the converted field
// added at its end. A field that fails is left empty, after a message.
void convert_field_column(field_output& out, line_reader& reader) {
  field_writer& writer = out.writer();
  const options& o = out.settings();
  const char delimiter[] = {o.delimiter, '\0'};
  std::string record, converted, scratch;
  std::string_view line;
  std::uint64_t number = 0;
  bool header = o.header;
  while (!writer.failed() && reader.next(line)) {
    const std::uint64_t first_line = ++number;
    // The file goes out as it came in, a byte-order mark too.
    if (first_line == 1 && reader.had_byte_order_mark()) writer.verbatim("\xEF\xBB\xBF");
    record.assign(line);
    std::string_view end = reader.line_end();
    while (ends_inside_quotes(record, o.delimiter) && !end.empty() && reader.next(line)) {
      record += end;
      record += line;
      end = reader.line_end();
      ++number;
    }
    field_place place;
    const bool found = find_field(record, o.delimiter, static_cast<std::size_t>(o.field), place);
    if (header || !found) {
      if (!header) out.fail(first_line, "no field " + std::to_string(o.field));
      writer.verbatim(record);
      if (header && o.append) {  // the program's own name, in no --hex
        converted.clear();
        append_as_field(converted, appended_name, o.delimiter);
        writer.verbatim(delimiter);
        writer.verbatim(converted);
      }
      header = false;
      writer.verbatim(end);
      continue;
    }
    const std::string text =
        field_text(std::string_view(record).substr(place.begin, place.end - place.begin));
    std::string_view field;
    if (!out.field_of_input(text, first_line, field)) field = {};
    if (o.append) {
      writer.verbatim(record);
      writer.verbatim(delimiter);
      write_converted(writer, o, field, scratch, converted);
    } else {
      writer.verbatim(std::string_view(record).substr(0, place.begin));
      write_converted(writer, o, field, scratch, converted);
      writer.verbatim(std::string_view(record).substr(place.end));
    }
    writer.verbatim(end);
  }
}

}  // namespace

void convert_standard_input(field_output& out, int descriptor) {
  field_writer& writer = out.writer();
  line_reader reader(
      descriptor, [](void* context) { static_cast<field_writer*>(context)->flush(); }, &writer);
  const options& o = out.settings();
  if (o.field != 0) {
    convert_field_column(out, reader);
    report_read_error(out, reader);
    return;
  }
  const bool plain_counts = o.kind == input_kind::day_counts && !o.all_widths && o.format.empty();
  std::string_view line;
  std::uint64_t number = 0;
  while (!writer.failed()) {
    if (plain_counts) number += convert_plain_day_counts(out, reader, number);
    if (writer.failed() || !reader.next(line)) break;
    ++number;
    const bool written = out.write_input(line, number);
    // One line out for every line in, so that the output lines up with the
    // input; a table has no such line to keep.
    if (!written && !o.all_widths) writer.text("\n");
  }
  report_read_error(out, reader);
}

}  // namespace qorvelin::tools
