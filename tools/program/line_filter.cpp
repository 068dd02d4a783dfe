#include "tools/program/line_filter.hpp"

#include <algorithm>
#include <cstring>
#include <new>
#include <span>
#include <string>
#include <string_view>

#include "render/hebdate_format.hpp"
#include "tools/reading/delimited_record.hpp"
#include "tools/reading/gregorian_reading.hpp"
#include "tools/reading/line_reader.hpp"
#include "tools/text/text_constants.hpp"
#include "tools/text/text_encoding.hpp"

namespace qorvelin::tools {

namespace {

// The lines at the start of the reader's buffer while each is a plain whole
// day count, the usual input, read in place: no line search, trim or general
// parse, and the module writes each field straight into the output. What
// write_value does for one width. `line` is the number of the line before;
// the number of lines taken.
std::uint64_t convert_plain_day_counts(field_output& out, line_reader& reader, std::uint64_t line) {
  output_writer& writer = out.writer();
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
      writer.ascii("\n");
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

// --field: each record (a line, or more where a quoted field holds line ends)
// written back with field N converted, or with --append the converted field
// added at its end. A field that fails is left empty, after a message. The
// record is read where the reader holds it, in one pass however many lines
// it has, and written out in its pieces around the field. `number` is the
// number of the last line read.
void convert_field_column(field_output& out, line_reader& reader, std::uint64_t& number) {
  output_writer& writer = out.writer();
  const options& o = out.settings();
  const std::string_view delimiter(&o.delimiter, 1);
  record_scanner scanner(o.delimiter, static_cast<std::size_t>(o.field));
  std::string_view line;
  bool header = o.header;
  // The converted fields go in UTF-8 among the file's own bytes; a file in
  // another encoding is told so once, at its first line that is not UTF-8,
  // so that an output holding two encodings is never unsaid.
  bool encoding_said = o.form != output_form::utf8;
  while (!writer.failed() && reader.next(line)) {
    const std::uint64_t first_line = ++number;
    // The file goes out as it came in, a byte-order mark too.
    if (first_line == 1 && reader.had_byte_order_mark()) writer.input(byte_order_mark);
    reader.hold();
    scanner.start();
    scanner.scan(reader.held());
    std::string_view end = reader.line_end();
    while (scanner.inside_quotes() && !end.empty() && reader.next(line)) {
      ++number;
      scanner.scan(reader.held());
      end = reader.line_end();
    }
    const std::string_view record = reader.held();
    if (!encoding_said && !is_valid_utf8(record)) {
      encoding_said = true;
      out.note(first_line,
               "not UTF-8: the converted fields are written in UTF-8 among the file's own bytes; "
               "for a Windows-1255 file give --encoding windows-1255");
    }
    field_place place;
    if (scanner.inside_quotes()) {
      // A quote that never closes takes the rest of the input: written back
      // as it came, as nothing in it can be told a field.
      const std::string_view before = record.substr(0, scanner.open_quote());
      const auto opened =
          first_line + static_cast<std::uint64_t>(std::count(before.begin(), before.end(), '\n'));
      out.fail(opened,
               "a quote opens a field here and never closes; the rest is written as it came");
      writer.input(record);
      writer.input(end);
    } else if (header || !scanner.field(place)) {
      if (!header) out.fail(first_line, "no field " + std::to_string(o.field));
      writer.input(record);
      if (header && o.append) {  // the program's own name, in no --hex
        std::string name;
        append_as_field(name, appended_name, o.delimiter);
        writer.input(delimiter);
        writer.ascii(name);
      }
      writer.input(end);
    } else {
      const std::string_view cell = record.substr(place.begin, place.end - place.begin);
      const std::string text = field_text(cell);
      if (o.append) {
        writer.input(record);
        writer.input(delimiter);
        out.write_delimited_field(text, {}, first_line);  // no date: an empty field
      } else {
        writer.input(record.substr(0, place.begin));
        out.write_delimited_field(text, cell, first_line);
        writer.input(record.substr(place.end));
      }
      writer.input(end);
    }
    header = false;
    reader.release();
  }
}

void convert_lines(field_output& out, line_reader& reader, std::uint64_t& number) {
  output_writer& writer = out.writer();
  const options& o = out.settings();
  const bool plain_counts = o.kind == input_kind::day_counts && !o.all_widths && o.format.empty();
  std::string_view line;
  while (!writer.failed()) {
    if (plain_counts) number += convert_plain_day_counts(out, reader, number);
    if (writer.failed() || !reader.next(line)) break;
    ++number;
    const bool written = out.write_input(line, number);
    // One line out for every line in, so that the output lines up with the
    // input; a table has no such line to keep.
    if (!written && !o.all_widths) writer.ascii("\n");
  }
}

}  // namespace

void convert_standard_input(field_output& out, int descriptor) {
  output_writer& writer = out.writer();
  line_reader reader(
      descriptor, [](void* context) { static_cast<output_writer*>(context)->flush(); }, &writer);
  std::uint64_t number = 0;  // of the last line read
  try {
    if (out.settings().field != 0) {
      convert_field_column(out, reader, number);
    } else {
      convert_lines(out, reader, number);
    }
  } catch (const std::bad_alloc&) {
    // The lines before it are written; the rest cannot be told apart.
    out.fail(number + 1, "the line is larger than the memory there is to read it in");
    out.end_of_stream();
    return;
  }
  report_read_error(out, reader);
  out.end_of_stream();
}

}  // namespace qorvelin::tools
