// libFuzzer target for the filter's line reader and its reading of delimited
// records: an input handed over in reads of the sizes its first bytes name.
// Properties, each a fault when it fails:
//  - the lines, their line ends and the byte-order mark are the same however
//    the reads split the input, and the same as in one read;
//  - every byte is accounted for: the mark, then each line and its line end,
//    give the input back, and each line end ends one line;
//  - records held across reads, as --field reads them, give the input back
//    too, each complete but at the end of the input, with the scanner's
//    state the same as scanning the whole record at once.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tools/reading/delimited_record.hpp"
#include "tools/reading/line_reader.hpp"
#include "tools/text/text_constants.hpp"

namespace {

namespace t = qorvelin::tools;

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "fault: %s\n", what);
  std::abort();
}

void check(bool holds, const char* what) {
  if (!holds) fault(what);
}

// The input in reads whose sizes cycle through `sizes`.
struct split_input {
  std::string_view bytes;
  std::vector<std::size_t> sizes;
  std::size_t next = 0;
  static long read(void* source, char* to, std::size_t room) {
    auto& input = *static_cast<split_input*>(source);
    std::size_t size = input.sizes[input.next++ % input.sizes.size()];
    if (size > room) size = room;
    if (size > input.bytes.size()) size = input.bytes.size();
    input.bytes.copy(to, size);
    input.bytes.remove_prefix(size);
    return static_cast<long>(size);
  }
};

struct lines_read {
  std::string joined;  // each line and its line end
  std::size_t lines = 0;
  bool mark = false;
};

lines_read read_lines(std::string_view bytes, std::vector<std::size_t> sizes) {
  split_input input{bytes, std::move(sizes)};
  t::line_reader reader(split_input::read, &input, nullptr, nullptr);
  lines_read out;
  std::string_view line;
  while (reader.next(line)) {
    check(line.find('\n') == std::string_view::npos, "a line holds a line end");
    out.joined.append(line);
    out.joined.append(reader.line_end());
    ++out.lines;
  }
  out.mark = reader.had_byte_order_mark();
  return out;
}

// The records as --field reads them, joined with their line ends again.
std::string read_records(std::string_view bytes, std::vector<std::size_t> sizes, char delimiter) {
  split_input input{bytes, std::move(sizes)};
  t::line_reader reader(split_input::read, &input, nullptr, nullptr);
  t::record_scanner scanner(delimiter, 2);
  std::string joined;
  std::string_view line;
  while (reader.next(line)) {
    reader.hold();
    scanner.start();
    scanner.scan(reader.held());
    std::string_view end = reader.line_end();
    while (scanner.inside_quotes() && !end.empty() && reader.next(line)) {
      scanner.scan(reader.held());
      end = reader.line_end();
    }
    const std::string_view record = reader.held();
    check(scanner.inside_quotes() == t::ends_inside_quotes(record, delimiter),
          "the scanner read line by line differs from one read of the record");
    t::field_place by_lines, whole;
    const bool found = scanner.field(by_lines);
    if (!scanner.inside_quotes()) {
      check(found == t::find_field(record, delimiter, 2, whole), "field 2 found one way only");
      check(!found || (by_lines.begin == whole.begin && by_lines.end == whole.end),
            "field 2 in two places");
    }
    joined.append(record);
    joined.append(end);
    reader.release();
    if (scanner.inside_quotes()) {
      check(!reader.next(line), "a record left open before the end of the input");
      break;
    }
  }
  return joined;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  // Three read sizes of 1 to 256 bytes, and the delimiter.
  const std::vector<std::size_t> sizes = {data[0] + 1u, data[1] + 1u, data[2] + 1u};
  const char delimiter = (data[3] & 1) != 0 ? ',' : '\t';
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 4, size - 4);

  const lines_read whole = read_lines(bytes, {bytes.size() + 1});
  const lines_read split = read_lines(bytes, sizes);
  check(split.joined == whole.joined && split.lines == whole.lines && split.mark == whole.mark,
        "split reads give other lines than one read");
  const std::string_view mark = whole.mark ? t::byte_order_mark : std::string_view();
  check(std::string(mark) + whole.joined == bytes, "the lines do not give the input back");
  std::size_t line_ends = 0;
  for (const char c : whole.joined) line_ends += c == '\n' ? 1 : 0;
  const bool unended = !whole.joined.empty() && whole.joined.back() != '\n';
  check(whole.lines == line_ends + (unended ? 1 : 0), "not one line for each line end");

  check(std::string(mark) + read_records(bytes, sizes, delimiter) == bytes,
        "the records do not give the input back");
  return 0;
}
