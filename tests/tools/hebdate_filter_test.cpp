// The pieces of hebdate's standard-input filter that stand on their own: the
// fields of a delimited line, and the day counts read in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/reading/delimited_record.hpp"
#include "tools/reading/gregorian_reading.hpp"
#include "tools/reading/line_reader.hpp"
#include "tools/text/output_writer.hpp"
#include "tools/text/quoting.hpp"

namespace qorvelin::tools {
namespace {

// Each field found is checked three ways: its place, its text with the
// quotes off, and that writing that text back as a field gives its bytes
// again where they were written in the fewest quotes.
TEST(field_column, fields_found_and_read_as_rfc_4180_has_them) {
  struct field_case {
    std::string_view record;
    char delimiter;
    std::size_t number;
    bool found;
    std::string_view written;  // the field's bytes in the record
    std::string_view text;
  };
  const field_case cases[] = {
      {"a,2020-09-19,c", ',', 2, true, "2020-09-19", "2020-09-19"},
      {"a,2020-09-19,c", ',', 1, true, "a", "a"},
      {"a,2020-09-19,c", ',', 3, true, "c", "c"},
      {"a,2020-09-19,c", ',', 4, false, "", ""},
      {"\"Smith, J\",2020-09-19", ',', 2, true, "2020-09-19", "2020-09-19"},
      {"\"Smith, J\",2020-09-19", ',', 1, true, "\"Smith, J\"", "Smith, J"},
      {"\"say \"\"hi\"\", then\",x", ',', 1, true, "\"say \"\"hi\"\", then\"", "say \"hi\", then"},
      {"\"a\nb,c\",d", ',', 2, true, "d", "d"},
      {"x,\"\",y", ',', 2, true, "\"\"", ""},
      {",,", ',', 3, true, "", ""},
      {"", ',', 1, true, "", ""},
      {"", ',', 2, false, "", ""},
      // Text after a closing quote is kept, up to the delimiter.
      {"\"ab\"c,d", ',', 1, true, "\"ab\"c", "abc"},
      // A quote inside an unquoted field is text.
      {"ab\"c,d", ',', 1, true, "ab\"c", "ab\"c"},
      {"a\t\"b\tc\"\td", '\t', 2, true, "\"b\tc\"", "b\tc"},
      {"a\t\"b\tc\"\td", '\t', 3, true, "d", "d"},
      {"a;b,c;d", ';', 2, true, "b,c", "b,c"},
  };
  for (const field_case& c : cases) {
    field_place place{99, 99};
    const bool found = find_field(c.record, c.delimiter, c.number, place);
    ASSERT_EQ(found, c.found) << quoted(c.record) << " field " << c.number;
    if (!found) continue;
    const std::string_view written = c.record.substr(place.begin, place.end - place.begin);
    EXPECT_EQ(written, c.written) << quoted(c.record) << " field " << c.number;
    EXPECT_EQ(field_text(written), c.text) << quoted(c.record) << " field " << c.number;
  }
}

TEST(field_column, records_that_go_on_past_their_line_end) {
  struct record_case {
    std::string_view record;
    bool open;
  };
  const record_case cases[] = {
      {"a,\"b", true},        {"a,\"b\"\"", true},   {"a,\"b\"", false},
      {"a,\"b\"\"\"", false}, {"a,b\"", false},      {"\"", true},
      {"\"a,b\",\"c", true},  {"\"a\nb\",c", false}, {"", false},
  };
  for (const record_case& c : cases) {
    EXPECT_EQ(ends_inside_quotes(c.record, ','), c.open) << quoted(c.record);
  }
}

TEST(field_column, fields_written_in_quotes_when_they_need_them) {
  struct write_case {
    std::string_view text;
    char delimiter;
    std::string_view written;
  };
  const write_case cases[] = {
      {"2020-09-19", ',', "2020-09-19"},
      {"ה'תשפ\"א", ',', "\"ה'תשפ\"\"א\""},  // RFC 4180: a quote anywhere
      {"ה'תשפ\"א", '\t', "ה'תשפ\"א"},       // tab-separated: as it stands
      {"\"x", '\t', "\"\"\"x\""},
      {"a,b", ',', "\"a,b\""},
      {"a,b", '\t', "a,b"},
      {"a\tb", '\t', "\"a\tb\""},
      {"a\r\nb", ',', "\"a\r\nb\""},
      {"", ',', ""},
  };
  for (const write_case& c : cases) {
    const std::string before = std::string("before") + c.delimiter;
    std::string out = before;
    append_as_field(out, c.text, c.delimiter);
    EXPECT_EQ(out, before + std::string(c.written)) << quoted(c.text);
    // What is written reads back as the text.
    field_place place;
    ASSERT_TRUE(find_field(out, c.delimiter, 2, place)) << quoted(out);
    EXPECT_EQ(field_text(std::string_view(out).substr(place.begin, place.end - place.begin)),
              c.text)
        << quoted(out);
  }
}

// A padded field written without its blanks, converted whole and the blanks
// taken back, gives the bytes of the cell written as it is, in every form,
// with and without quotes, for every count of blanks a field can have.
TEST(field_column, a_padded_field_the_same_as_its_cell) {
  const std::string_view texts[] = {"\xF9\xE1\xFA \xE0' \xFA\xF9\xF8\xE9 \xE4'\xFA\xF9\xF4\"\xE0",
                                    "\xE0'/\xE0'/\xF4\"\xE0", "\xE0", "a,b"};
  for (const std::string_view text : texts) {
    for (std::size_t blanks = 0; blanks <= 30; ++blanks) {
      const std::string padded = std::string(blanks, ' ') + std::string(text);
      for (const output_form form :
           {output_form::utf8, output_form::windows_1255, output_form::hex}) {
        for (const char delimiter : {',', '\t'}) {
          output_writer plain(nullptr, form);
          output_writer padded_way(nullptr, form);
          plain.ascii("x,");
          padded_way.ascii("x,");
          const text_run cell{text_kind::windows_1255, text};
          plain.delimited_field(std::span<const text_run>(&cell, 1), delimiter);
          padded_way.delimited_padded_field(padded, blanks, delimiter);
          EXPECT_EQ(padded_way.gathered(), plain.gathered())
              << quoted(padded) << " blanks " << blanks << " delimiter " << int{delimiter};
        }
      }
    }
  }
}

// The states carry from line to line: a quoted field of many line ends is
// one field, open until its closing quote, and the fields after it are
// found in their places.
TEST(field_column, a_quoted_field_of_many_line_ends) {
  constexpr std::size_t line_ends = 100000;
  std::string record = "a,\"";
  record_scanner second(',', 2), third(',', 3);
  second.start();
  third.start();
  for (std::size_t i = 0; i < line_ends; ++i) {
    record += i % 3 == 0 ? "x\"\",y" : "z";  // a doubled quote and a delimiter inside
    second.scan(record);
    third.scan(record);
    ASSERT_TRUE(second.inside_quotes()) << i;
    record += i % 2 == 0 ? "\n" : "\r\n";
  }
  record += "\",2020-09-19";
  second.scan(record);
  third.scan(record);
  EXPECT_FALSE(second.inside_quotes());
  EXPECT_EQ(second.open_quote(), 2u);
  field_place place;
  ASSERT_TRUE(second.field(place));
  EXPECT_EQ(place.begin, 2u);
  EXPECT_EQ(place.end, record.size() - 11);
  ASSERT_TRUE(third.field(place));
  EXPECT_EQ(std::string_view(record).substr(place.begin, place.end - place.begin), "2020-09-19");
  // Read whole at once, the same.
  field_place whole;
  ASSERT_TRUE(find_field(record, ',', 3, whole));
  EXPECT_EQ(whole.begin, place.begin);
}

// An input handed to the reader `chunk` bytes a read.
struct chunked_input {
  std::string_view bytes;
  std::size_t chunk;
  static long read(void* source, char* to, std::size_t room) {
    auto& input = *static_cast<chunked_input*>(source);
    const std::size_t size = std::min({input.chunk, room, input.bytes.size()});
    input.bytes.copy(to, size);
    input.bytes.remove_prefix(size);
    return static_cast<long>(size);
  }
};

struct read_line {
  std::string text;
  std::string end;
  bool operator==(const read_line&) const = default;
};

std::vector<read_line> lines_of(std::string_view bytes, std::size_t chunk, bool& mark) {
  chunked_input input{bytes, chunk};
  line_reader reader(chunked_input::read, &input, nullptr, nullptr);
  std::vector<read_line> lines;
  std::string_view line;
  while (reader.next(line)) lines.push_back({std::string(line), std::string(reader.line_end())});
  mark = reader.had_byte_order_mark();
  return lines;
}

// However the reads split the input (a byte-order mark, a CR LF, a line
// longer than the reader's buffer across two of them), the lines are the
// same: one line for each line end, and the last one without.
TEST(line_reader, lines_the_same_however_the_reads_split_them) {
  const std::string long_line(70000, '7');
  struct input_case {
    std::string bytes;
    bool mark;
    std::vector<read_line> lines;
  };
  const input_case cases[] = {
      {"\xEF\xBB\xBF"
       "22177\r\n-1\n\r\n\n\rx\r",
       true,
       {{"22177", "\r\n"}, {"-1", "\n"}, {"", "\r\n"}, {"", "\n"}, {"\rx", "\r"}}},
      {"\xEF\xBB"
       "22177\n",
       false,
       {{"\xEF\xBB"
         "22177",
         "\n"}}},
      {"\xEF\xBB\xBF", true, {}},
      {"\xEF\xBB", false, {{"\xEF\xBB", ""}}},
      {"a\xEF\xBB\xBF\n\xEF\xBB\xBF\n", false, {{"a\xEF\xBB\xBF", "\n"}, {"\xEF\xBB\xBF", "\n"}}},
      {"1\r\n" + long_line + "\r\n2", false, {{"1", "\r\n"}, {long_line, "\r\n"}, {"2", ""}}},
  };
  for (const input_case& c : cases) {
    const std::size_t longest = std::min<std::size_t>(c.bytes.size(), 64);
    for (std::size_t chunk = 1; chunk <= longest; ++chunk) {
      bool mark = !c.mark;
      EXPECT_EQ(lines_of(c.bytes, chunk, mark), c.lines) << quoted(c.bytes) << ", chunk " << chunk;
      EXPECT_EQ(mark, c.mark) << quoted(c.bytes) << ", chunk " << chunk;
    }
    bool mark = !c.mark;
    EXPECT_EQ(lines_of(c.bytes, c.bytes.size() + 1, mark), c.lines) << quoted(c.bytes);
  }
}

// A held record stays whole in the buffer while later reads move and grow
// it: held() is its lines and the line ends between them as they came.
TEST(line_reader, a_held_record_whole_across_reads) {
  std::string record = "a,\"";
  for (int i = 0; i < 20000; ++i) record += i % 2 == 0 ? "line\n" : "line\r\n";
  record += "\",b";
  const std::string bytes = "before\n" + record + "\r\nafter\n";
  for (const std::size_t chunk : {1u, 5u, 4096u, 65535u, 65536u, 1u << 20}) {
    chunked_input input{bytes, chunk};
    line_reader reader(chunked_input::read, &input, nullptr, nullptr);
    std::string_view line;
    ASSERT_TRUE(reader.next(line));
    ASSERT_EQ(line, "before");
    ASSERT_TRUE(reader.next(line));
    reader.hold();
    record_scanner scanner(',', 2);
    scanner.start();
    scanner.scan(reader.held());
    std::size_t lines = 1;
    while (scanner.inside_quotes() && reader.next(line)) {
      ++lines;
      scanner.scan(reader.held());
    }
    EXPECT_EQ(reader.held(), record) << "chunk " << chunk;
    EXPECT_EQ(lines, 20001u);
    EXPECT_EQ(reader.line_end(), "\r\n");
    reader.release();
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line, "after") << "chunk " << chunk;
  }
}

// A line read in place gives the very double std::from_chars gives for its
// digits, sign of zero included.
TEST(plain_day_count_line, values_bit_for_bit_as_from_chars_reads_them) {
  const std::string_view lines[] = {"-0\n",  "0\n",    "22177\n",           "-138061\n",
                                    "000\n", "-000\n", "999999999999999\n", "-999999999999999\n"};
  for (const std::string_view line : lines) {
    double value = 1234;
    ASSERT_EQ(plain_day_count_line(line, value), line.size()) << quoted(line);
    double expected = 0;
    const std::string_view digits = line.substr(0, line.size() - 1);
    std::from_chars(digits.data(), digits.data() + digits.size(), expected);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(expected))
        << quoted(line);
  }
}

}  // namespace
}  // namespace qorvelin::tools
