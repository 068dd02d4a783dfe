// hebdate_format through the loaded module and the reference host: requests,
// the encoding test, values at the edges, scratch memory and the field's bounds.
#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "tests/module/module_fixture.hpp"
#include "tests/reliability/format_call.hpp"

namespace qorvelin::testing {
namespace {

class format_test : public loaded_module_test {
 protected:
  format_outcome format(double value, std::int32_t width, std::uint8_t flags = 1,
                        std::int32_t decimals = 0) {
    return call_format(module->routine(), {value, width, flags, decimals});
  }

  std::string field(double value, std::int32_t width = 24) { return format(value, width).field; }
};

std::string bytes(std::initializer_list<int> values, std::size_t leading_blanks = 0) {
  std::string s(leading_blanks, ' ');
  for (const int v : values) s.push_back(static_cast<char>(v));
  return s;
}

TEST_F(format_test, validation_refuses_in_order_and_writes_nothing) {
  const struct {
    std::uint8_t flags;
    std::int32_t width, decimals;
    std::uint32_t status;
  } cases[] = {
      {1, 0, 1, 0x80002027},
      {1, -3, 0, 0x80002027},
      {1, 25, -1, 0x80002028},
      {1, 24, -1, 0x80002029},
      {1, 1, 1, 0x8000202A},
      {0xFF, 30, 0, 0x80002028},
      // A width below 1 is refused without validation too: it would otherwise
      // be a negative count of bytes to write.
      {0, 0, 0, 0x80002027},
      {0, -1, 5, 0x80002027},
      {0xFE, -100, 0, 0x80002027},
  };
  for (const auto& c : cases) {
    const auto r = format(22177, c.width, c.flags, c.decimals);
    EXPECT_EQ(r.status, c.status) << int(c.flags) << " " << c.width << " " << c.decimals;
    EXPECT_EQ(r.output_length, untouched_length);
    EXPECT_TRUE(all_bytes(r.field.data(), 0, r.field.size(), guard_byte));
    EXPECT_TRUE(r.guards_intact);
  }
  EXPECT_EQ(host.pool().requests(), 0u);
}

TEST_F(format_test, without_validation_decimals_and_wide_fields_are_served) {
  const auto r = format(22177, 10, 0, 3);
  EXPECT_EQ(r.status, 0u);
  EXPECT_EQ(r.field, field(22177, 10));
  // Wider than 24: the widest layout with more leading blanks.
  const auto wide = format(22177, 30, 0);
  EXPECT_EQ(wide.status, 0u);
  EXPECT_EQ(wide.output_length, 30);
  EXPECT_EQ(wide.field, std::string(11, ' ') + field(22177, 19));
  EXPECT_TRUE(wide.guards_intact);
}

TEST_F(format_test, known_fields) {
  const struct {
    double value;
    std::int32_t width;
    std::string expected;
  } cases[] = {
      // Saturday 1 Tishri 5781.
      {22177, 24,
       bytes({0xF9, 0xE1, 0xFA, 0x20, 0xE0, 0x27, 0x20, 0xFA, 0xF9, 0xF8, 0xE9, 0x20, 0xE4, 0x27,
              0xFA, 0xF9, 0xF4, 0x22, 0xE0},
             5)},
      {22177, 9, bytes({0xE0, 0x27, 0x2F, 0xE0, 0x27, 0x2F, 0xF4, 0x22, 0xE0})},
      // Friday 27 Tevet 5342, the first day shown.
      {-138061, 24,
       bytes({0xF9, 0xF9, 0xE9, 0x20, 0xEB, 0x22, 0xE6, 0x20, 0xE8, 0xE1, 0xFA, 0x20, 0xE4, 0x27,
              0xF9, 0xEE, 0x22, 0xE1},
             6)},
      // Friday 1 Tevet 5720 and Thursday 30 Kislev 5720.
      {0, 24,
       bytes({0xF9, 0xF9, 0xE9, 0x20, 0xE0, 0x27, 0x20, 0xE8, 0xE1, 0xFA, 0x20, 0xE4, 0x27, 0xFA,
              0xF9, 0x22, 0xEB},
             7)},
      {-1, 24,
       bytes({0xE7, 0xEE, 0xE9, 0xF9, 0xE9, 0x20, 0xEC, 0x27, 0x20, 0xEB,
              0xF1, 0xEC, 0xE5, 0x20, 0xE4, 0x27, 0xFA, 0xF9, 0x22, 0xEB},
             4)},
      // Tuesday 29 Tishri 23761, the last day shown: no year numeral.
      {6589335, 24,
       bytes({0xF9, 0xEC, 0xE9, 0xF9, 0xE9, 0x20, 0xEB, 0x22, 0xE8, 0x20, 0xFA, 0xF9, 0xF8, 0xE9},
             10)},
      // Thursday 1 Tishri 23000.
      {6311367, 13, bytes({0xE0, 0x27, 0x2F, 0xE0, 0x27, 0x2F}, 7)},
      // Saturday 15 Adar I 5784 where the layout or the year changes: the day
      // numeral cut at 1, the short year at 13 and 16 but its tail at 14, no
      // year in the weekday layout at 17, the full year at 24.
      {23430, 1, bytes({0xE8})},
      {23430, 13,
       bytes({0xE8, 0x22, 0xE5, 0x2F, 0xE5, 0x31, 0x27, 0x2F, 0xFA, 0xF9, 0xF4, 0x22, 0xE3})},
      {23430, 14,
       bytes({0xE8, 0x22, 0xE5, 0x20, 0xE0, 0xE3, 0xF8, 0x2D, 0xE0, 0x27, 0x20, 0xF4, 0x22, 0xE3})},
      {23430, 16,
       bytes({0xE8, 0x22, 0xE5, 0x20, 0xE0, 0xE3, 0xF8, 0x2D, 0xE0, 0x27, 0x20, 0xFA, 0xF9, 0xF4,
              0x22, 0xE3})},
      {23430, 17,
       bytes({0xF9, 0xE1, 0xFA, 0x20, 0xE8, 0x22, 0xE5, 0x20, 0xE0, 0xE3, 0xF8, 0x2D, 0xE0, 0x27},
             3)},
      {23430, 24,
       bytes({0xF9, 0xE1, 0xFA, 0x20, 0xE8, 0x22, 0xE5, 0x20, 0xE0, 0xE3, 0xF8,
              0x2D, 0xE0, 0x27, 0x20, 0xE4, 0x27, 0xFA, 0xF9, 0xF4, 0x22, 0xE3},
             2)},
  };
  for (const auto& c : cases) {
    const auto r = format(c.value, c.width);
    EXPECT_EQ(r.status, 0u) << c.value;
    EXPECT_EQ(r.output_length, c.width);
    EXPECT_EQ(r.field, c.expected) << c.value << " at " << c.width;
  }
}

TEST_F(format_test, values_truncate_toward_zero) {
  const struct {
    double value, same_as;
  } cases[] = {{-0.5, 0},   {-0.0, 0},        {0.999, 0},           {-1.0, -1},
               {-1.75, -1}, {22177.9, 22177}, {6589335.9, 6589335}, {-138060.5, -138060}};
  for (const auto& c : cases) {
    for (const std::int32_t width : {5, 9, 14, 24}) {
      EXPECT_EQ(field(c.value, width), field(c.same_as, width)) << c.value << " at " << width;
    }
  }
}

TEST_F(format_test, values_that_cannot_be_shown_give_asterisks) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double values[] = {-138061.5,
                           -138062,
                           6589336,
                           6589336.5,
                           1e300,
                           -1e300,
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           nan,
                           -nan,
                           std::numeric_limits<double>::signaling_NaN(),
                           std::bit_cast<double>(0x7FF0000000000001ull),
                           std::bit_cast<double>(0xFFFFFFFFFFFFFFFFull),
                           std::bit_cast<double>(0x7FF8DEADBEEF0000ull)};
  for (const double value : values) {
    for (const std::int32_t width : {1, 13, 24}) {
      const auto r = format(value, width);
      EXPECT_EQ(r.status, 0u) << value;
      EXPECT_EQ(r.output_length, width);
      EXPECT_EQ(r.field, asterisks(width)) << value;
    }
  }
  EXPECT_EQ(host.pool().requests(), 0u);  // no scratch for a value that fails
}

TEST_F(format_test, scratch_blocks_are_asked_with_flags_and_given_back) {
  host.pool().clear_books();
  ASSERT_EQ(format(22177, 24).status, 0u);
  const auto allocations = host.pool().allocations();
  ASSERT_EQ(allocations.size(), 2u);
  EXPECT_EQ(allocations[0].size, 8u);
  EXPECT_EQ(allocations[1].size, 14u);
  for (const auto& a : allocations) EXPECT_EQ(a.flags, 0x2006u);
  const auto releases = host.pool().releases();
  ASSERT_EQ(releases.size(), 2u);
  for (const auto& r : releases) {
    EXPECT_EQ(r.first, 0);
    EXPECT_EQ(r.second, 4);
  }
  EXPECT_EQ(host.pool().outstanding(), 0);
  EXPECT_EQ(host.pool().foreign_releases(), 0u);
}

TEST_F(format_test, missing_scratch_gives_asterisks_and_0x80000803) {
  for (const unsigned failing : {1u, 2u}) {
    host.pool().clear_books();
    host.pool().fail_nth(failing);
    const auto r = format(22177, 24);
    EXPECT_EQ(r.status, 0x80000803u) << failing;
    EXPECT_EQ(r.output_length, 24);
    EXPECT_EQ(r.field, asterisks(24));
    EXPECT_EQ(host.pool().outstanding(), 0) << failing;
    EXPECT_EQ(host.pool().releases().size(), failing - 1u);  // the first block came back
    EXPECT_EQ(host.pool().foreign_releases(), 0u);
  }
}

TEST_F(format_test, indicator_takes_scratch_from_the_second_context) {
  host.set_indicator(1);
  EXPECT_EQ(format(22177, 24).status, 0u);
  EXPECT_EQ(host.pool().requests(), 0u);
  EXPECT_EQ(host.second_pool().requests(), 2u);
  EXPECT_EQ(host.second_pool().outstanding(), 0);
}

struct encoding_case {
  const char* what;
  std::optional<std::int32_t> number;
  std::int32_t identifier;
  std::vector<host::locale_entry> locales;
  std::vector<std::int32_t> first, second;
  bool lists_fail;
  bool shows_date;
};

TEST_F(format_test, encoding_decides_between_date_and_asterisks) {
  constexpr std::int32_t he = 37;
  // Every list is a real one, so that a list read with the other's count
  // shows as a wrong field rather than a crash.
  const encoding_case cases[] = {
      {"number 20", 20, 999, {}, {862}, {28598}, false, true},
      // Only 20 itself stands for Hebrew; any other number asks the locale.
      {"number 19", 19, 999, {{"he", 4, he}}, {1255}, {28598}, false, false},
      {"number 21", 21, 999, {{"he", 4, he}}, {1255}, {28598}, false, false},
      {"number 1255", 1255, 999, {{"he", 4, he}}, {1255}, {28598}, false, false},
      {"number 21, in first list", 21, 1255, {{"he", 4, he}}, {1255}, {28598}, false, true},
      {"no record, in first list",
       std::nullopt,
       1255,
       {{"he", 4, he}},
       {1255},
       {28598},
       false,
       true},
      {"in second list", 7, 1255, {{"he", 4, he}}, {862}, {1255, 28598}, false, true},
      {"in second list beyond the first's count",
       7,
       1255,
       {{"he", 4, he}},
       {862},
       {28598, 28591, 1255},
       false,
       true},
      {"in first list beyond the second's count",
       7,
       1255,
       {{"he", 4, he}},
       {862, 28591, 1255},
       {28598},
       false,
       true},
      {"in neither list", 7, 1252, {{"he", 4, he}}, {1255}, {28598}, false, false},
      {"found by kind 2", 7, 1255, {{"he", 2, he}}, {1255}, {28598}, false, true},
      {"found by kind 1", 7, 1255, {{"he", 1, he}}, {1255}, {28598}, false, true},
      {"found by kind 16", 7, 1255, {{"he", 16, he}}, {1255}, {28598}, false, true},
      {"he not found", 7, 1255, {{"iw", 4, he}}, {1255}, {28598}, false, false},
      {"lists fail", 7, 1255, {{"he", 4, he}}, {1255}, {1255}, true, false},
  };
  const std::string date = field(22177, 24);
  for (const auto& c : cases) {
    host.set_encoding_number(c.number);
    host.set_encoding_identifier(c.identifier);
    host.set_locales(c.locales);
    host.set_locale_encodings(he, c.first, c.second);
    host.fail_locale_encodings(c.lists_fail);
    host.clear_locale_calls();
    const auto r = format(22177, 24);
    EXPECT_EQ(r.status, 0u) << c.what;
    EXPECT_EQ(r.output_length, 24) << c.what;
    EXPECT_EQ(r.field, c.shows_date ? date : asterisks(24)) << c.what;
    EXPECT_EQ(host.find_locale_calls().empty(), c.number == 20) << c.what;
  }
}

TEST_F(format_test, nothing_is_written_outside_the_field) {
  const double values[] = {
      22177,  23430,   23461,   22014,   29116,
      102175, 6311367, -138061, 6589335, std::numeric_limits<double>::quiet_NaN()};
  for (const double value : values) {
    for (std::int32_t width = 1; width <= 30; ++width) {
      const auto r = format(value, width, 0);
      EXPECT_TRUE(r.guards_intact) << value << " at " << width;
      EXPECT_EQ(r.output_length, width);
      EXPECT_EQ(r.field.find('\0'), std::string::npos) << value << " at " << width;
    }
  }
  EXPECT_EQ(host.pool().outstanding(), 0);
}

}  // namespace
}  // namespace qorvelin::testing
