// The two compiled variants of the format path, called directly, write the
// same bytes and answer the same status for a large sample of requests.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <vector>

#include "host/reference_host.hpp"
#include "module/exports.hpp"
#include "module/format_dispatch.hpp"
#include "render/format_request.hpp"
#include "tests/format_edge_values.hpp"

namespace qorvelin::testing {
namespace {

struct outcome {
  std::uint32_t status;
  std::int32_t output_length;
  std::array<char, 40> field;
  bool operator==(const outcome&) const = default;
};

outcome run(std::uint32_t (*routine)(format_request*), double value, std::int32_t width,
            std::uint8_t flags) {
  outcome o{};
  o.field.fill('#');
  format_request request{};
  request.width = width;
  request.value = &value;
  request.output = o.field.data();
  request.output_length = -1;
  request.flags = flags;
  o.status = routine(&request);
  o.output_length = request.output_length;
  return o;
}

TEST(format_variants, agree_on_a_large_sample) {
  // Asked of the compiler's run-time, not of the detection under test, which
  // processor_detection_test compares with it.
  __builtin_cpu_init();
  if (!__builtin_cpu_supports("avx")) GTEST_SKIP() << "this processor has no AVX";
  // The pool keeps books, so that a block either variant does not give back
  // shows at the call that took it.
  host::reference_host host;
  mcn_main(host.context(), 0);
  std::vector<double> values = format_edge_values();
  for (double day = -138061; day < 6589336; day += 211) values.push_back(day);
  for (double day = -138061.25; day < 6589336; day += 100003.5) values.push_back(day);
  std::size_t compared = 0;
  for (const double value : values) {
    for (std::int32_t width = -1; width <= 30; ++width) {
      const std::uint8_t flags = width % 2 == 0 ? 1 : 0;
      const outcome generic = run(&module::hebdate_format_generic, value, width, flags);
      const outcome avx = run(&module::hebdate_format_avx, value, width, flags);
      ASSERT_EQ(generic, avx) << value << " at width " << width;
      ASSERT_EQ(host.pool().outstanding(), 0) << value << " at width " << width;
      ++compared;
    }
  }
  EXPECT_GT(compared, 1'000'000u);
  // Two blocks for each field that is a date, from both variants.
  EXPECT_GT(host.pool().requests(), 2 * compared);
  EXPECT_EQ(host.pool().outstanding(), 0);
  EXPECT_EQ(host.pool().foreign_releases(), 0u);
}

}  // namespace
}  // namespace qorvelin::testing
