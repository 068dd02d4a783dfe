// Field utilities: every case writes into a buffer with guard bytes so that a
// write past the field shows.
#include "render/field_utilities.hpp"
#include "render/reference.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace qorvelin {
namespace {

constexpr std::uint8_t guard = '#';
// Roomier than any case needs, so that the optimiser never sees a short
// copy path run past the end of the array.
constexpr int buffer_size = 64;

const std::uint8_t* bytes(const char* text) {
  return reinterpret_cast<const std::uint8_t*>(text);
}
std::string text_of(const std::uint8_t* b, std::size_t n) {
  return std::string(reinterpret_cast<const char*>(b), n);
}

struct copy_case {
  const char* source;  // null for a null source
  std::int32_t length;
  std::int32_t width;
  std::string written;  // the bytes in front of the untouched guards
  std::int32_t result;
};

TEST(copy_to_field, padded_and_terminated) {
  using namespace std::string_literals;
  const copy_case cases[] = {
      {"abc", 3, 6, "abc   ", 3},
      {"abc", 3, 2, "ab", 2},
      {"abc", 3, 0, "", 0},
      {"abc", 2, 2, "ab", 2},
      {"a\0c", 3, 5, "a\0c  "s, 3},  // a zero byte is just a byte
      {nullptr, 3, 4, "    ", 0},
      {"abc", 0, 4, "    ", 0},
      {"abc", -2, 4, "    ", 0},  // a negative length copies nothing
      {"abc", 3, -1, "\0"s, 0},
      {"abc", 3, -3, "ab\0"s, 2},
      {"abc", 3, -5, "abc\0"s, 3},
      {"abc", 3, -4, "abc\0"s, 3},
      {nullptr, 3, -4, "\0"s, 0},
      {"abc", 0, -4, "\0"s, 0},
      {"abc", 3, 40, "abc" + std::string(37, ' '), 3},  // blanks past the inline chunks
  };
  for (const copy_case& c : cases) {
    std::uint8_t buffer[buffer_size];
    std::memset(buffer, guard, sizeof buffer);
    const std::int32_t result =
        copy_to_field(c.source ? bytes(c.source) : nullptr, c.length, buffer, c.width);
    const std::string label = std::string(c.source ? c.source : "(null)") + " length " +
                              std::to_string(c.length) + " width " + std::to_string(c.width);
    EXPECT_EQ(result, c.result) << label;
    EXPECT_EQ(text_of(buffer, c.written.size()), c.written) << label;
    for (std::size_t i = c.written.size(); i < sizeof buffer; ++i)
      EXPECT_EQ(buffer[i], guard) << label << " byte " << i;
  }
}

// Overlapping source and destination: the field receives the source as it was.
TEST(copy_to_field, overlap_is_a_move) {
  struct overlap_case {
    int from;
    int to;
    std::int32_t length;
    std::int32_t width;
    const char* after;
  };
  const overlap_case cases[] = {
      {0, 2, 4, 4, "ababcdgh"},    // destination inside the source: backwards
      {0, 1, 6, 7, "aabcdef "},    // and padded after the moved text
      {2, 0, 4, 5, "cdef fgh"},    // destination before the source: forwards
      {0, 0, 4, 4, "abcdefgh"},    // onto itself
      {0, 3, 4, -5, "abcabcd\0"},  // terminated mode
      {3, 1, 4, 4, "adefgfgh"},
  };
  for (const overlap_case& c : cases) {
    std::uint8_t buffer[buffer_size] = {};
    std::memcpy(buffer, "abcdefgh", 8);
    copy_to_field(buffer + c.from, c.length, buffer + c.to, c.width);
    EXPECT_EQ(text_of(buffer, 8), std::string(c.after, 8)) << c.from << " -> " << c.to;
  }
}

// Runs longer than the inline chunk moves (32 bytes) take the looping path.
TEST(copy_to_field, long_overlapping_runs) {
  // A plain array: gcc's bounds analysis misreads a std::string's storage here.
  std::uint8_t b[80];
  std::memset(b, '.', sizeof b);
  for (int i = 0; i < 40; ++i) b[i] = static_cast<std::uint8_t>('A' + i % 26);
  const std::string source = text_of(b, 40);

  EXPECT_EQ(copy_to_field(b, 40, b + 5, 45), 40);  // forwards overlap, 5 blanks after
  EXPECT_EQ(text_of(b + 5, 45), source + "     ");
  EXPECT_EQ(copy_to_field(b + 5, 40, b, 40), 40);  // backwards overlap
  EXPECT_EQ(text_of(b, 40), source);
  EXPECT_EQ(copy_to_field(b, 38, b + 2, ~40), 38);  // terminated
  EXPECT_EQ(text_of(b + 2, 39), source.substr(0, 38) + '\0');
}

// Every text length up to past the inline chunk sizes, moved by every small
// distance either way (overlapping or not) into a field a few bytes wider:
// the result is what memmove and blanks give, and nothing past the field is
// written. The short copies share one code path per size class, so each
// length is its own case.
TEST(copy_to_field, every_short_length_and_shift) {
  for (std::int32_t length = 0; length <= 40; ++length) {
    for (int shift = -9; shift <= 9; ++shift) {
      for (const std::int32_t extra : {0, 1, 7}) {
        std::uint8_t buffer[128];
        for (std::size_t i = 0; i < sizeof buffer; ++i)
          buffer[i] = static_cast<std::uint8_t>('A' + i % 53);
        std::uint8_t expected[128];
        std::memcpy(expected, buffer, sizeof buffer);
        const int from = 20;
        const int to = from + shift;
        const std::int32_t width = length + extra;
        std::memmove(expected + to, expected + from, static_cast<std::size_t>(length));
        std::memset(expected + to + length, ' ', static_cast<std::size_t>(extra));
        ASSERT_EQ(copy_to_field(buffer + from, length, buffer + to, width), length);
        ASSERT_EQ(text_of(buffer, sizeof buffer), text_of(expected, sizeof expected))
            << "length " << length << " shift " << shift << " width " << width;
      }
    }
  }
}

static_assert([] {
  std::uint8_t buffer[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
  copy_to_field(buffer, 3, buffer + 1, 4);
  return buffer[0] == 'a' && buffer[1] == 'a' && buffer[3] == 'c' && buffer[4] == ' ';
}());

struct justify_case {
  const char* field;
  char mode;
  const char* after;
  std::int32_t length;
  std::int32_t start;
};

TEST(justify_field, modes) {
  const justify_case cases[] = {
      {"  abcd    ", 'r', "      abcd", 4, 6},
      {"  abcd    ", 'R', "      abcd", 4, 6},
      {"  abcd    ", 'l', "abcd      ", 4, 0},
      {"  abcd    ", 'L', "abcd      ", 4, 0},
      {"abc       ", 'c', "   abc    ", 3, 3},  // odd blank to the end
      {"       abc", 'C', "   abc    ", 3, 3},
      {"abcd      ", 'c', "   abcd   ", 4, 3},
      {"ab        ", 'r', "        ab", 2, 8},  // shift longer than the text
      {"        ab", 'l', "ab        ", 2, 0},
      {" a b  c   ", 'r', "    a b  c", 6, 4},  // inner blanks move with the text
      {" a b  c   ", 'l', "a b  c    ", 6, 0},
      {"      abcd", 'r', "      abcd", 4, 6},  // already in place
      {"abcdefghij", 'c', "abcdefghij", 10, 0},
      {"  abcd    ", 'x', "  abcd    ", 4, 2},  // unknown mode: unchanged
      {"  abcd    ", '\0', "  abcd    ", 4, 2},
      {"          ", 'r', "          ", 0, 0},  // all blanks
      {"x", 'c', "x", 1, 0},
  };
  for (const justify_case& c : cases) {
    const auto width = static_cast<std::int32_t>(std::strlen(c.field));
    std::uint8_t buffer[buffer_size];
    std::memset(buffer, guard, sizeof buffer);
    std::memcpy(buffer, c.field, static_cast<std::size_t>(width));
    std::int32_t length = -99;
    std::int32_t start = -99;
    justify_field(buffer, width, c.mode, &length, &start);
    const std::string label = std::string("'") + c.field + "' mode " + c.mode;
    EXPECT_EQ(text_of(buffer, static_cast<std::size_t>(width)), c.after) << label;
    EXPECT_EQ(length, c.length) << label;
    EXPECT_EQ(start, c.start) << label;
    for (std::size_t i = static_cast<std::size_t>(width); i < sizeof buffer; ++i)
      EXPECT_EQ(buffer[i], guard) << label;
  }
}

TEST(justify_field, long_field) {
  const std::string text = "abcdefghijklmnopqrstuvwxyz 0123456789";  // 37 bytes
  for (const char mode : {'r', 'l', 'c'}) {
    for (const int start : {0, 3, 13}) {
      std::string field = std::string(static_cast<std::size_t>(start), ' ') + text;
      field.resize(50, ' ');
      std::int32_t length = -1;
      std::int32_t new_start = -1;
      justify_field(reinterpret_cast<std::uint8_t*>(field.data()), 50, mode, &length, &new_start);
      const int expected_start = mode == 'r' ? 13 : (mode == 'l' ? 0 : 6);
      std::string expected = std::string(static_cast<std::size_t>(expected_start), ' ') + text;
      expected.resize(50, ' ');
      EXPECT_EQ(field, expected) << mode << " from " << start;
      EXPECT_EQ(length, 37);
      EXPECT_EQ(new_start, expected_start);
    }
  }
}

TEST(justify_field, zero_width_and_missing_outs) {
  std::uint8_t buffer[buffer_size] = {'a', 'b', ' ', ' '};
  std::int32_t length = -99;
  std::int32_t start = -99;
  justify_field(buffer, 0, 'r', &length, &start);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(text_of(buffer, 4), "ab  ");

  justify_field(buffer, 4, 'r', nullptr, nullptr);
  EXPECT_EQ(text_of(buffer, 4), "  ab");
  justify_field(buffer, 4, 'l', &length, nullptr);
  EXPECT_EQ(length, 2);
  justify_field(buffer, 4, 'c', nullptr, &start);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(text_of(buffer, 4), " ab ");
}

TEST(fill_bytes, sets_exactly_count) {
  std::uint8_t buffer[8];
  std::memset(buffer, guard, sizeof buffer);
  fill_bytes(buffer + 1, '*', 5);
  EXPECT_EQ(text_of(buffer, 8), "#*****##");
  fill_bytes(buffer, 0, 0);
  EXPECT_EQ(buffer[0], guard);
}

}  // namespace
}  // namespace qorvelin
