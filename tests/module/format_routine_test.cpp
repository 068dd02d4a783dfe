// hebdate_format through the loaded module and the reference host: requests,
// the encoding test, values at the edges, scratch memory and the field's bounds.
#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "tests/field_data.hpp"
#include "tests/format_edge_values.hpp"
#include "tests/module/module_fixture.hpp"
#include "tests/reliability/format_call.hpp"
#include "tests/render/hex_bytes.hpp"

namespace qorvelin::test {
namespace {

// Puts the module's routine behind two short helpers, so a test states a value and a width and
// then looks at status, length, field bytes or guards.
class format_test : public loaded_module_test {
 protected:
  // The default flags of 1 ask for validation, which refuses a width above 24 or nonzero decimals;
  // tests that need either one pass flags of 0.
  format_outcome format(double value, std::int32_t width, std::uint8_t flags = 1,
                        std::int32_t decimals = 0) {
    return call_format(module->routine(), {value, width, flags, decimals});
  }

  // Drops the status and the length, so it suits comparing fields; a test that cares whether the
  // call succeeded uses format.
  std::string field(double value, std::int32_t width = 24) { return format(value, width).field; }
};

// The value 22177 is an ordinary day, so a refusal can only come from the request. The order shows
// where two faults meet: width 0 with decimals 1 answers the width's 0x80002027, and width 25 with
// decimals -1 answers 0x80002028 rather than the 0x80002029 that width 24 gets.
TEST_F(format_test, validation_refuses_in_order_and_writes_nothing) {
  for (const auto& c : refused_requests) {
    const auto r = format(22177, c.width, c.flags, c.decimals);
    EXPECT_EQ(r.status, c.status) << int(c.flags) << " " << c.width << " " << c.decimals;
    // A refusal leaves even the output length as the caller set it, unlike a value shown as
    // asterisks, which sets it to the width.
    EXPECT_EQ(r.output_length, untouched_length);
    EXPECT_TRUE(all_bytes(r.field.data(), 0, r.field.size(), guard_byte));
    EXPECT_TRUE(r.guards_intact);
  }
  // Checked after the loop, so it covers all the refusals: each comes before scratch memory is
  // asked for.
  EXPECT_EQ(host.pool().requests(), 0u);
}

// Decimals of 3 with flags 0 must give the same field as decimals of 0 with validation, so the
// decimals have no effect on the bytes.
TEST_F(format_test, without_validation_decimals_and_wide_fields_are_served) {
  const auto r = format(22177, 10, 0, 3);
  EXPECT_EQ(r.status, 0u);
  EXPECT_EQ(r.field, field(22177, 10));
  // Wider than 24: the widest layout with more leading blanks.
  const auto wide = format(22177, 30, 0);
  EXPECT_EQ(wide.status, 0u);
  EXPECT_EQ(wide.output_length, 30);
  // The text stays at the right edge: 30 bytes are 11 blanks followed by the 19 bytes of the
  // narrower field.
  EXPECT_EQ(wide.field, std::string(11, ' ') + field(22177, 19));
  EXPECT_TRUE(wide.guards_intact);
}

// Every field of the data file the layout and command-line tests share, and
// with it the layout the module picks at each width.
TEST_F(format_test, known_fields) {
  // data_fields reports a failure itself when it reads fewer than 24 rows, so a missing file
  // cannot pass as a loop that never runs.
  for (const field_row& row : data_fields()) {
    const auto r = format(row.value, row.width);
    EXPECT_EQ(r.status, 0u) << row.value;
    EXPECT_EQ(r.output_length, row.width);
    EXPECT_EQ(test::hex_of(reinterpret_cast<const std::uint8_t*>(r.field.data()), r.field.size()),
              row.hex)
        << row.value << " at " << row.width;
  }
}

// Negative fractions tell truncation from rounding down: -0.5 gives day 0, not -1, and -1.75 gives
// -1, not -2. At the ends, 6589335.9 still counts as the last day.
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

// A value outside the range is not an error to the caller: the status stays 0, the length is the
// width, and asterisks fill the whole field.
TEST_F(format_test, values_that_cannot_be_shown_give_asterisks) {
  for (const double value : unshowable_values()) {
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
  // Forgets earlier pool traffic, so the counts and indexes below belong to this one call.
  host.pool().clear_books();
  ASSERT_EQ(format(22177, 24).status, 0u);
  const auto allocations = host.pool().allocations();
  ASSERT_EQ(allocations.size(), 2u);
  EXPECT_EQ(allocations[0].size, 8u);
  // The day numeral has bytes 0 to 3 and the year numeral the 10 bytes from 4 on. A day such as E8
  // 22 E5 00 fills its four bytes exactly, zero included.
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

// What the host's two blocks hold when they come back: the date block the
// hebrew_date (weekday, day, month, a zero byte, the year little-endian), the
// numeral block the day numeral and its zero from byte 0 and the year numeral
// and its zero from byte 4, whatever the layout.
TEST_F(format_test, scratch_blocks_hold_the_date_and_the_numerals) {
  // The pair 6311366 and 6311367 are neighbouring days across a new year: 22999 still has a year
  // numeral, while from 23000 on the numeral is empty and only its zero is stored.
  const struct {
    double value;
    std::uint8_t weekday, day, month;
    std::int32_t year;
    const char* day_numeral;   // with its zero
    const char* year_numeral;  // with its zero
  } cases[] = {
      {23430, 7, 15, 13, 5784, "E8 22 E5 00", "E4 27 FA F9 F4 22 E3 00"},  // 15 Adar I
      {23461, 3, 16, 14, 5784, "E8 22 E6 00", "E4 27 FA F9 F4 22 E3 00"},  // 16 Adar II
      {22177, 7, 1, 1, 5781, "E0 27 00", "E4 27 FA F9 F4 22 E0 00"},
      {-138061, 6, 27, 4, 5342, "EB 22 E6 00", "E4 27 F9 EE 22 E1 00"},
      {6311366, 4, 29, 12, 22999, "EB 22 E8 00", "FA 27 FA FA F7 F6 22 E8 00"},
      {6311367, 5, 1, 1, 23000, "E0 27 00", "00"},
      {6589335, 3, 29, 1, 23761, "EB 22 E8 00", "00"},
  };
  for (const auto& c : cases) {
    for (const std::int32_t width : {8, 14, 24}) {
      SCOPED_TRACE(::testing::Message() << c.value << " at " << width);
      host.pool().clear_books();
      ASSERT_EQ(format(c.value, width).status, 0u);
      const auto releases = host.pool().releases();
      ASSERT_EQ(releases.size(), 2u);
      // The blocks come back in the reverse of the order they were taken, so the 14-byte numeral
      // block is released first and the date block second.
      const std::vector<std::uint8_t>& numerals = releases[0].bytes;
      const std::vector<std::uint8_t>& date = releases[1].bytes;
      ASSERT_EQ(numerals.size(), 14u);
      ASSERT_EQ(date.size(), 8u);
      // Built by shifts rather than by copying the integer, so the expected order is little-endian
      // whatever machine runs the test.
      const std::uint8_t year_bytes[4] = {
          static_cast<std::uint8_t>(c.year), static_cast<std::uint8_t>(c.year >> 8),
          static_cast<std::uint8_t>(c.year >> 16), static_cast<std::uint8_t>(c.year >> 24)};
      EXPECT_EQ(test::hex_of(date.data(), 8),
                test::hex_join({test::hex_of(&c.weekday, 1), test::hex_of(&c.day, 1),
                                test::hex_of(&c.month, 1), "00", test::hex_of(year_bytes, 4)}));
      // Each byte takes two digits and a space, except that the last has no space: "E0 27 00" is 8
      // characters, and (8 + 1) / 3 gives 3 bytes. Only the bytes up to the zero are compared.
      const std::size_t day_length = (std::string(c.day_numeral).size() + 1) / 3;
      const std::size_t year_length = (std::string(c.year_numeral).size() + 1) / 3;
      EXPECT_EQ(test::hex_of(numerals.data(), day_length), c.day_numeral);
      EXPECT_EQ(test::hex_of(numerals.data() + 4, year_length), c.year_numeral);
    }
  }
}

// Unlike a refused request, a call that runs out of scratch still fills the field and sets the
// length, besides returning its error status.
TEST_F(format_test, missing_scratch_gives_asterisks_and_0x80000803) {
  for (const unsigned failing : {1u, 2u}) {
    host.pool().clear_books();
    host.pool().fail_nth(failing);
    const auto r = format(22177, 24);
    EXPECT_EQ(r.status, 0x80000803u) << failing;
    EXPECT_EQ(r.output_length, 24);
    EXPECT_EQ(r.field, asterisks(24));
    EXPECT_EQ(host.pool().outstanding(), 0) << failing;
    // With the first request failing there is nothing to release (1 - 1 = 0); with the second
    // failing, exactly one block must be.
    EXPECT_EQ(host.pool().releases().size(), failing - 1u);  // the first block came back
    EXPECT_EQ(host.pool().foreign_releases(), 0u);
  }
}

TEST_F(format_test, indicator_takes_scratch_from_the_second_context) {
  host.set_indicator(1);
  EXPECT_EQ(format(22177, 24).status, 0u);
  EXPECT_EQ(host.pool().requests(), 0u);
  // Both blocks must come from the second pool, and the next line shows that they also went back
  // to it.
  EXPECT_EQ(host.second_pool().requests(), 2u);
  EXPECT_EQ(host.second_pool().outstanding(), 0);
}

struct encoding_case {
  const char* what;
  // Empty stands for a host with no encoding record, which leads to the locale lookup just as a
  // number other than 20 does.
  std::optional<std::int32_t> number;
  std::int32_t identifier;
  std::vector<host::locale_entry> locales;
  // The lists differ in length in some cases, for example one entry against three with 1255 last,
  // so a search stopped by the wrong count would miss it.
  std::vector<std::int32_t> first, second;
  bool lists_fail;
  bool shows_date;
};

TEST_F(format_test, encoding_decides_between_date_and_asterisks) {
  // The locale entries answer with this number and the lists are stored under it, so both must use
  // the same one.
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
  // Taken before the loop changes the host's encoding settings, so it is the field under the
  // fixture's defaults.
  const std::string date = field(22177, 24);
  for (const auto& c : cases) {
    // Every setting is replaced on each turn, so no case depends on the one before it.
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
    // An empty optional is unequal to 20, so the case without a record expects a lookup too.
    EXPECT_EQ(host.find_locale_calls().empty(), c.number == 20) << c.what;
  }
}

TEST_F(format_test, nothing_is_written_outside_the_field) {
  const double values[] = {
      22177,  23430,   23461,   22014,   29116,
      102175, 6311367, -138061, 6589335, std::numeric_limits<double>::quiet_NaN()};
  for (const double value : values) {
    for (std::int32_t width = 1; width <= 30; ++width) {
      // Flags of 0 let widths 25 to 30 through, which validation would refuse.
      const auto r = format(value, width, 0);
      EXPECT_TRUE(r.guards_intact) << value << " at " << width;
      EXPECT_EQ(r.output_length, width);
      // The numerals end in a zero in scratch memory, and that zero must not be copied into the
      // field.
      EXPECT_EQ(r.field.find('\0'), std::string::npos) << value << " at " << width;
    }
  }
  EXPECT_EQ(host.pool().outstanding(), 0);
}

}  // namespace
}  // namespace qorvelin::test
