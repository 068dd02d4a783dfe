// The pieces of hebdate's standard-input filter that stand on their own: the
// fields of a delimited line, and the day counts read in place.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/reading/delimited_record.hpp"
#include "tools/reading/gregorian_reading.hpp"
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
