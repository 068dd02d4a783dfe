// The module's calls into its host, linked directly: locale lookup by name
// and kind, encoding membership, and the pool chosen by the indicator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/reference_host.hpp"
#include "module/exports.hpp"
#include "module/host_services.hpp"

namespace qorvelin::test {
namespace {

using module::encoding_in_locale;
using module::locale_by_name;

class host_services_test : public ::testing::Test {
 protected:
  // The module's functions take no host argument and rely on the context given here. Each test has
  // a new host, so the context must be handed over again before any call.
  void SetUp() override { mcn_main(host.context(), 0); }
  host::reference_host host;
};

TEST_F(host_services_test, kinds_are_tried_in_order_until_one_answers) {
  // The only entry has the last kind tried, so the search must go through all four.
  host.set_locales({{"he", 16, 5}});
  std::int32_t match = -9;
  EXPECT_EQ(locale_by_name("he", 2, &match), 5);
  std::vector<std::int32_t> kinds;
  for (const auto& call : host.find_locale_calls()) {
    EXPECT_EQ(call.name, "he");
    EXPECT_EQ(call.length, 2);
    kinds.push_back(call.kind);
  }
  EXPECT_EQ(kinds, (std::vector<std::int32_t>{4, 2, 1, 16}));

  host.clear_locale_calls();
  host.set_locales({{"he", 4, 5}, {"he", 2, 6}});
  // A caller that does not need the match may pass null. Both entries fit the name, and kind 4
  // wins because it is asked first.
  EXPECT_EQ(locale_by_name("he", 2, nullptr), 5);
  EXPECT_EQ(host.find_locale_calls().size(), 1u);
}

// The code depends on kind and name: "he" gives 2 under kind 4 but 1 under kind 2. Under kind 16,
// "he_IL" gives 1 and "hebr_IL" gives 2.
TEST_F(host_services_test, match_tells_how_the_name_matched) {
  const struct {
    const char* name;
    std::int32_t kind;
    std::int32_t match;
  } cases[] = {
      {"he", 4, 2},     {"he_IL", 4, 2},    {"he", 2, 1},   {"he", 1, 4},      {"heb", 1, 3},
      {"he_IL", 16, 1}, {"hebr_IL", 16, 2}, {"_he", 16, 2}, {"hebrew", 16, 3}, {"he", 16, 4},
  };
  for (const auto& c : cases) {
    // With a single entry of one kind, the answer can come only from the kind under test.
    host.set_locales({{c.name, c.kind, 11}});
    std::int32_t match = -9;
    const auto length = static_cast<std::int32_t>(std::string(c.name).size());
    EXPECT_EQ(locale_by_name(c.name, length, &match), 11) << c.name;
    EXPECT_EQ(match, c.match) << c.name << " kind " << c.kind;
  }
  host.set_locales({});
  std::int32_t match = -9;
  EXPECT_EQ(locale_by_name("he", 2, &match), -1);
  // A failed lookup overwrites the match with 0 instead of leaving the -9.
  EXPECT_EQ(match, 0);
}

TEST_F(host_services_test, encoding_membership_reads_both_lists) {
  host.set_locale_encodings(3, {10, 20}, {30});
  EXPECT_EQ(encoding_in_locale(20, 3), 1);
  EXPECT_EQ(encoding_in_locale(30, 3), 1);
  EXPECT_EQ(encoding_in_locale(40, 3), 0);
  EXPECT_EQ(encoding_in_locale(10, 4), 0);  // the host knows no lists for 4
  host.set_locale_encodings(3, {}, {});
  EXPECT_EQ(encoding_in_locale(20, 3), 0);
  // The encoding is in both lists, so only the failing call can explain the 0.
  host.set_locale_encodings(3, {20}, {20});
  host.fail_locale_encodings(true);
  EXPECT_EQ(encoding_in_locale(20, 3), 0);
}

TEST_F(host_services_test, indicator_switches_to_the_second_pool) {
  void* block = module::pool_allocate(8);
  ASSERT_NE(block, nullptr);
  // Released before the indicator changes, so the block returns to the pool it came from.
  module::pool_release(block);
  host.set_indicator(1);
  block = module::pool_allocate(14);
  ASSERT_NE(block, nullptr);
  module::pool_release(block);
  EXPECT_EQ(host.pool().requests(), 1u);
  EXPECT_EQ(host.second_pool().requests(), 1u);
  EXPECT_EQ(host.second_pool().outstanding(), 0);
}

}  // namespace
}  // namespace qorvelin::test
