// Fault injection through the loaded module: every host allocation of a call
// is failed in turn (and in every combination), and each time the status, the
// field and the allocator's books are checked.
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/format_edge_values.hpp"
#include "tests/module/module_fixture.hpp"
#include "tests/reliability/format_call.hpp"

namespace qorvelin::test {
namespace {

constexpr std::uint32_t no_memory = 0x80000803;

// Host set-ups under which a date is shown, each reaching its pool its own way.
struct host_setup {
  const char* what;
  std::optional<std::int32_t> encoding_number;
  bool indicator;
};
constexpr host_setup showing_setups[] = {
    {"encoding number 20", 20, false},
    {"encoding found in the locale he", std::nullopt, false},
    {"scratch from the second context", 20, true},
};

// One date of each kind of text: numerals with and without gershayim, Adar I
// and II, years divisible by 10 and 1000, years without numeral, the edges.
constexpr double date_values[] = {22177,  23430,   23461,   22014,     29116,
                                  102175, 6311367, -138061, 6589335.9, -0.5};

class fault_injection_test : public loaded_module_test {
 protected:
  void apply(const host_setup& setup) {
    host.set_encoding_number(setup.encoding_number);
    host.set_indicator(setup.indicator ? 1 : 0);
  }
  host::counting_allocator& pool(const host_setup& setup) {
    return setup.indicator ? host.second_pool() : host.pool();
  }
  format_outcome format(const format_call& call) { return call_format(module->routine(), call); }
};

TEST_F(fault_injection_test, each_scratch_request_fails_in_turn) {
  for (const host_setup& setup : showing_setups) {
    apply(setup);
    host::counting_allocator& books = pool(setup);
    for (const double value : date_values) {
      for (std::int32_t width = 1; width <= 30; ++width) {
        const format_call call{value, width, static_cast<std::uint8_t>(width <= 24 ? 1 : 0)};
        books.clear_books();
        const format_outcome shown = format(call);
        ASSERT_EQ(shown.status, 0u) << setup.what << ", " << value << " at " << width;
        ASSERT_EQ(books.allocations().size(), 2u);
        ASSERT_NE(shown.field, asterisks(width));
        // Bits 0 and 1 fail the call's two requests; bit 2 a third request,
        // which the call must never make.
        for (std::uint64_t mask = 1; mask < 8; ++mask) {
          SCOPED_TRACE(::testing::Message() << setup.what << ", value " << value << ", width "
                                            << width << ", failing mask " << mask);
          books.clear_books();
          books.fail_requests(mask);
          const format_outcome r = format(call);
          const std::size_t failing = (mask & 1) != 0 ? 1 : (mask & 2) != 0 ? 2 : 0;
          const auto allocations = books.allocations();
          const auto releases = books.releases();
          if (failing == 0) {
            EXPECT_EQ(r, shown);
            EXPECT_EQ(allocations.size(), 2u);
          } else {
            EXPECT_EQ(r.status, no_memory);
            EXPECT_EQ(r.output_length, width);
            EXPECT_EQ(r.field, asterisks(width));
            EXPECT_TRUE(r.guards_intact);
            EXPECT_EQ(allocations.size(), failing);   // nothing asked after the failure
            EXPECT_EQ(releases.size(), failing - 1);  // the block already taken came back
          }
          for (const auto& a : allocations) EXPECT_EQ(a.flags, 0x2006u);
          for (const auto& rel : releases) {
            EXPECT_EQ(rel.first, 0);
            EXPECT_EQ(rel.second, 4);
          }
          EXPECT_EQ(books.outstanding(), 0);
          EXPECT_EQ(books.foreign_releases(), 0u);
        }
        books.fail_requests(0);
      }
    }
    EXPECT_EQ(host.pool().outstanding(), 0);
    EXPECT_EQ(host.second_pool().outstanding(), 0);
  }
}

TEST_F(fault_injection_test, paths_without_scratch_ask_for_none) {
  constexpr std::int32_t he = host::reference_host::hebrew_locale;
  struct case_t {
    std::string what;
    std::optional<std::int32_t> encoding_number;
    std::int32_t identifier;
    format_call call;
    std::uint32_t status;
    bool writes;  // false: a refusal, nothing written
  };
  std::vector<case_t> cases = {
      {"encoding not in he", 7, 1252, {22177, 24, 1}, 0, true},
      {"no encoding record, not in he", std::nullopt, 862, {22177, 8, 0}, 0, true},
  };
  for (const double value : unshowable_values())
    cases.push_back({"unshowable " + std::to_string(value), 20, 1255, {value, 24, 1}, 0, true});
  for (const refused_request& r : refused_requests)
    cases.push_back({"refused width " + std::to_string(r.width),
                     20,
                     1255,
                     {22177, r.width, r.flags, r.decimals},
                     r.status,
                     false});
  host.set_locale_encodings(he, {1255}, {});
  for (const case_t& c : cases) {
    SCOPED_TRACE(c.what);
    host.set_encoding_number(c.encoding_number);
    host.set_encoding_identifier(c.identifier);
    const std::uint64_t before = host.pool().requests();
    host.pool().fail_requests(~std::uint64_t{0});  // every request would fail
    const format_outcome r = format(c.call);
    host.pool().fail_requests(0);
    EXPECT_EQ(host.pool().requests(), before);
    EXPECT_EQ(r.status, c.status);
    EXPECT_TRUE(r.guards_intact);
    if (c.writes) {
      EXPECT_EQ(r.output_length, c.call.width);
      EXPECT_EQ(r.field, asterisks(c.call.width));
    } else {
      EXPECT_EQ(r.output_length, untouched_length);
      EXPECT_EQ(r.field, std::string(r.field.size(), static_cast<char>(guard_byte)));
    }
  }
}

// The pool's answers are a sequence over calls: a schedule of failures across
// many calls is met request by request, and the books balance after each.
TEST_F(fault_injection_test, failure_schedule_across_consecutive_calls) {
  std::mt19937_64 random(20260101);
  for (int round = 0; round < 200; ++round) {
    const std::uint64_t schedule = random();
    host.pool().clear_books();
    host.pool().fail_requests(schedule);
    const std::uint64_t failures_before = host.pool().failures();
    std::size_t next = 0;  // 0-based number of the next request
    std::size_t expected_failures = 0;
    for (int call = 0; call < 20 && next < 62; ++call) {
      const double value = date_values[static_cast<std::size_t>(call) % std::size(date_values)];
      const std::int32_t width = 1 + call % 24;
      const format_outcome r = format({value, width, 1});
      const bool first_fails = ((schedule >> next) & 1) != 0;
      const bool second_fails = !first_fails && ((schedule >> (next + 1)) & 1) != 0;
      next += first_fails ? 1 : 2;
      expected_failures += first_fails || second_fails ? 1 : 0;
      EXPECT_EQ(r.status, first_fails || second_fails ? no_memory : 0u)
          << "round " << round << ", call " << call;
      EXPECT_EQ(host.pool().outstanding(), 0);
    }
    const std::size_t successes = next - expected_failures;
    EXPECT_EQ(host.pool().failures() - failures_before, expected_failures);
    EXPECT_EQ(host.pool().releases().size(), successes);
    EXPECT_EQ(host.pool().allocations().size(), next);
    EXPECT_EQ(host.pool().foreign_releases(), 0u);
  }
}

TEST_F(fault_injection_test, each_descriptor_request_fails_in_turn) {
  for (const std::int32_t type : {1, 2}) {
    SCOPED_TRACE(::testing::Message() << "type " << type);
    // One request per query: bit 0 fails it, bit 1 would fail a second one.
    for (std::uint64_t mask = 0; mask < 4; ++mask) {
      host.descriptors().clear_books();
      const std::size_t errors_before = host.fatal_errors().size();
      host.descriptors().fail_requests(mask);
      void* const descriptor = module->query(type);
      host.descriptors().fail_requests(0);
      const auto allocations = host.descriptors().allocations();
      ASSERT_EQ(allocations.size(), 1u) << "mask " << mask;
      EXPECT_EQ(allocations[0].size, 16u);
      EXPECT_EQ(allocations[0].flags, 0x2006u);
      EXPECT_TRUE(host.descriptors().releases().empty());  // descriptors are the host's
      const auto errors = host.fatal_errors();
      if ((mask & 1) != 0) {
        EXPECT_EQ(descriptor, nullptr) << "mask " << mask;
        ASSERT_EQ(errors.size(), errors_before + 1);
        EXPECT_EQ(errors.back().code, 1016u);
        EXPECT_EQ(errors.back().detail, 0u);
        EXPECT_EQ(errors.back().vector, 39);
        EXPECT_EQ(errors.back().routine, 4);
        EXPECT_EQ(host.in_use_flag(39), 1);
      } else {
        ASSERT_NE(descriptor, nullptr) << "mask " << mask;
        EXPECT_EQ(errors.size(), errors_before);
        if (type == 1) {
          EXPECT_EQ(read_at<std::int32_t>(descriptor, 0), 1);
          EXPECT_EQ(read_at<const void*>(descriptor, 8), &module->format());
        } else {
          EXPECT_EQ(read_at<format_routine>(descriptor, 8), module->routine());
        }
      }
    }
  }
  // Other types allocate nothing, whatever the allocator would answer.
  host.descriptors().clear_books();
  host.descriptors().fail_requests(~std::uint64_t{0});
  const std::size_t errors_before = host.fatal_errors().size();
  for (const std::int32_t type : {0, 3, -1}) EXPECT_EQ(module->query(type), nullptr);
  host.descriptors().fail_requests(0);
  EXPECT_TRUE(host.descriptors().allocations().empty());
  EXPECT_EQ(host.fatal_errors().size(), errors_before);
}

}  // namespace
}  // namespace qorvelin::test
