// HEBDATE layouts: compose_hebdate_field, which writes the field in its
// right-justified place, compared byte for byte with expected fields.
#include "render/hebdate_layouts.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "render/hebdate_format.hpp"
#include "render/reference.hpp"
#include "tests/field_data.hpp"
#include "tests/render/hex_bytes.hpp"

namespace qorvelin {
namespace {

using test::hex_blanks;
using test::hex_join;
using test::hex_of;

// The module's choice, which format_routine_test pins against the data file.
constexpr int layout_for(int width) {
  return hebdate_layout_for(width);
}

constexpr std::uint8_t poison = 0xA5;  // never part of a field
constexpr int guard_bytes = 16;

// The justified field as hex; fails the test if a byte outside the field was
// written or a byte inside it was left unwritten.
std::string justified(const hebrew_date& date, int width, int layout) {
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(width + 2 * guard_bytes), poison);
  std::uint8_t* const field = buffer.data() + guard_bytes;
  numeral_scratch scratch;
  std::memset(&scratch, poison, sizeof scratch);
  compose_hebdate_field(date, field, width, layout, scratch);
  for (int i = 0; i < guard_bytes; ++i) {
    EXPECT_EQ(buffer[static_cast<std::size_t>(i)], poison) << "before the field, width " << width;
    EXPECT_EQ(field[width + i], poison) << "past the field, width " << width;
  }
  for (int i = 0; i < width; ++i) EXPECT_NE(field[i], poison) << "unwritten byte " << i;
  // The field is composed in its right-justified place: justifying it again
  // changes nothing.
  const std::string composed = hex_of(field, static_cast<std::size_t>(width));
  justify_field(field, width, 'r', nullptr, nullptr);
  EXPECT_EQ(hex_of(field, static_cast<std::size_t>(width)), composed)
      << "not right-justified, width " << width;
  return composed;
}

std::string justified(const hebrew_date& date, int width) {
  return justified(date, width, layout_for(width));
}

constexpr hebrew_date tishri_1_5781{7, 1, 1, 0, 5781};  // value 22177, a Saturday

static_assert([] {
  std::uint8_t field[9] = {};
  numeral_scratch scratch{};
  compose_hebdate_field(tishri_1_5781, field, 9, 0, scratch);
  justify_field(field, 9, 'r', nullptr, nullptr);
  constexpr std::uint8_t expected[9] = {0xE0, 0x27, 0x2F, 0xE0, 0x27, 0x2F, 0xF4, 0x22, 0xE0};
  for (int i = 0; i < 9; ++i)
    if (field[i] != expected[i]) return false;
  return true;
}());

// Composed in place at compile time too: the leading blank comes first.
static_assert([] {
  std::uint8_t field[10] = {};
  numeral_scratch scratch{};
  compose_hebdate_field(tishri_1_5781, field, 10, 0, scratch);
  constexpr std::uint8_t expected[10] = {0x20, 0xE0, 0x27, 0x2F, 0xE0,
                                         0x27, 0x2F, 0xF4, 0x22, 0xE0};
  for (int i = 0; i < 10; ++i)
    if (field[i] != expected[i]) return false;
  return true;
}());

// The field at widths 1 to 24, from the data file the module's and the
// command-line tests read too.
std::string tishri_1_5781_field(int width) {
  return test::data_field(22177, width);
}

TEST(hebdate_layouts, tishri_1_of_5781_at_every_width) {
  for (int width = 1; width <= 24; ++width)
    EXPECT_EQ(justified(tishri_1_5781, width), tishri_1_5781_field(width)) << "width " << width;
}

TEST(hebdate_layouts, wider_than_24_adds_leading_blanks) {
  EXPECT_EQ(justified(tishri_1_5781, 30), hex_join({hex_blanks(11), tishri_1_5781_field(19)}));
  for (int width = 25; width <= 64; ++width)
    EXPECT_EQ(justified(tishri_1_5781, width),
              hex_join({hex_blanks(width - 19), tishri_1_5781_field(19)}))
        << "width " << width;
}

// A date with its pieces as hex, from which the expected field is built.
struct sample {
  hebrew_date date;
  const char* weekday;
  const char* day;
  const char* month_numeral;
  const char* month_name;
  const char* full_year;
  int tail;  // n
};

constexpr sample samples[4] = {
    {{7, 15, 13, 0, 5784},
     "F9 E1 FA",
     "E8 22 E5",
     "E5 31 27",
     "E0 E3 F8 2D E0 27",
     "E4 27 FA F9 F4 22 E3",
     3},  // 23430
    {{3, 16, 14, 0, 5784},
     "F9 EC E9 F9 E9",
     "E8 22 E6",
     "E5 32 27",
     "E0 E3 F8 2D E1 27",
     "E4 27 FA F9 F4 22 E3",
     3},  // 23461
    {{5, 15, 7, 0, 5780},
     "E7 EE E9 F9 E9",
     "E8 22 E5",
     "E6 27",
     "F0 E9 F1 EF",
     "E4 27 FA F9 22 F4",
     1},  // 22014
    {{2, 1, 1, 0, 5800},
     "F9 F0 E9",
     "E0 27",
     "E0 27",
     "FA F9 F8 E9",
     "E4 27 FA 22 FA",
     1},  // 29116
};

// Year form and leading blanks by width: "c" cut prefix, "n" no year, "t"
// tail, "s" short year, "f" full year.
constexpr const char* form_table[25][4] = {
    {},
    {"c", "c", "c", "c"},
    {"c", "c", "c", "c"},
    {"c", "c", "c", "c"},
    {"c", "c", "c", "c"},
    {"c", "c", "c", "c"},
    {"c", "c", "c", "n0"},
    {"c", "c", "n0", "t0"},
    {"n0", "n0", "t0", "t1"},
    {"n1", "n1", "t1", "s0"},
    {"n2", "n2", "t2", "s1"},
    {"t0", "t0", "s0", "s2"},
    {"t1", "t1", "s1", "s3"},
    {"s0", "s0", "s2", "s4"},
    {"t0", "t0", "s1", "s3"},
    {"t1", "t1", "s2", "s4"},
    {"s0", "s0", "s3", "s5"},
    {"n3", "n1", "t1", "f0"},
    {"t0", "n2", "t2", "f1"},
    {"t1", "n3", "s0", "f2"},
    {"s0", "t0", "s1", "f3"},
    {"s1", "t1", "f0", "f4"},
    {"f0", "s0", "f1", "f5"},
    {"f1", "s1", "f2", "f6"},
    {"f2", "f0", "f3", "f7"},
};

// Bytes [from, from + count) of a hex run.
std::string hex_slice(const std::string& hex, int from, int count) {
  if (count <= 0) return "";
  return hex.substr(static_cast<std::size_t>(3 * from), static_cast<std::size_t>(3 * count - 1));
}
int hex_length(const std::string& hex) {
  return hex.empty() ? 0 : static_cast<int>(hex.size() + 1) / 3;
}

std::string expected_field(const sample& s, int width, const char* cell) {
  const int layout = layout_for(width);
  const std::string full = s.full_year;
  const int year_length = hex_length(full);
  std::string year;
  switch (cell[0]) {
    case 'f':
      year = full;
      break;
    case 's':
      year = hex_slice(full, 2, year_length - 2);
      break;
    case 't':
      year = hex_slice(full, year_length - s.tail, s.tail);
      break;
    default:
      break;
  }
  std::string body;
  if (layout == 0) {
    body = hex_join({s.day, "2F", s.month_numeral, "2F", year});
    if (cell[0] == 'c') return hex_slice(body, 0, width);
  } else {
    // Without a year the blank after the month name joins the leading blanks.
    body = hex_join({layout == 2 ? s.weekday : "", layout == 2 ? "20" : "", s.day, "20",
                     s.month_name, year.empty() ? "" : "20", year});
  }
  return hex_join({hex_blanks(std::atoi(cell + 1)), body});
}

TEST(hebdate_layouts, four_dates_at_every_width) {
  for (int width = 1; width <= 24; ++width) {
    for (int i = 0; i < 4; ++i) {
      const sample& s = samples[i];
      const std::string expected = expected_field(s, width, form_table[width][i]);
      ASSERT_EQ(hex_length(expected), width) << "table row " << width << " column " << i;
      EXPECT_EQ(justified(s.date, width), expected)
          << "year " << s.date.year << " month " << int{s.date.month} << " day " << int{s.date.day}
          << " width " << width;
    }
  }
}

TEST(hebdate_layouts, further_cases) {
  struct further_case {
    hebrew_date date;
    int width;
    std::string field;
  };
  const further_case cases[] = {
      // 1 Tishri 6000: the short year and the tail are both a lone geresh.
      {{2, 1, 1, 0, 6000}, 7, "E0 27 2F E0 27 2F 27"},
      {{2, 1, 1, 0, 6000}, 14, hex_join({hex_blanks(5), "E0 27 20 FA F9 F8 E9 20 27"})},
      {{2, 1, 1, 0, 6000},
       17,
       hex_join({hex_blanks(2), "F9 F0 E9 20 E0 27 20 FA F9 F8 E9 20 E5 27 27"})},
      // 1 Tishri 23000: no year numeral, so the prefix alone.
      {{5, 1, 1, 0, 23000}, 13, hex_join({hex_blanks(7), "E0 27 2F E0 27 2F"})},
      {{5, 1, 1, 0, 23000}, 14, hex_join({hex_blanks(7), "E0 27 20 FA F9 F8 E9"})},
      {{5, 1, 1, 0, 23000},
       24,
       hex_join({hex_blanks(11), "E7 EE E9 F9 E9 20 E0 27 20 FA F9 F8 E9"})},
      // 29 Tishri 23761, the last day the format accepts.
      {{3, 29, 1, 0, 23761}, 8, "20 EB 22 E8 2F E0 27 2F"},
      // The longest prefix leaves no room at width 17.
      {{3, 15, 13, 0, 5784}, 17, "20 F9 EC E9 F9 E9 20 E8 22 E5 20 E0 E3 F8 2D E0 27"},
      // A prefix cut inside a numeral.
      {{7, 15, 13, 0, 5784}, 1, "E8"},
  };
  for (const further_case& c : cases)
    EXPECT_EQ(justified(c.date, c.width), c.field)
        << "year " << c.date.year << " width " << c.width;
}

// Every layout at every width 1..40 writes the whole field and nothing past
// it, whatever the date (the longest and shortest pieces, years without
// numeral, the longest year numeral). Widths past 32 take leading blanks
// before the last 32 bytes, where the text is composed.
TEST(hebdate_layouts, writes_exactly_the_field) {
  const hebrew_date dates[] = {
      tishri_1_5781,       {3, 15, 13, 0, 5999}, {1, 16, 14, 0, 22999}, {6, 1, 11, 0, 6000},
      {5, 1, 1, 0, 23000}, {3, 29, 1, 0, 23761}, {4, 30, 12, 0, 5342},  {2, 10, 6, 0, 10000},
  };
  for (const hebrew_date& date : dates)
    for (int layout = 0; layout <= 2; ++layout)
      for (int width = 1; width <= 40; ++width) {
        SCOPED_TRACE("year " + std::to_string(date.year) + " layout " + std::to_string(layout) +
                     " width " + std::to_string(width));
        justified(date, width, layout);
      }
}

}  // namespace
}  // namespace qorvelin
