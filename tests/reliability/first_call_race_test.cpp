// The very first format calls of the process come from several threads at
// once, released together by a barrier; each must still get the field a
// single thread gets later. This executable holds this one test so that it
// always runs in a fresh process, before any call has touched the module.
#include "tests/module/module_fixture.hpp"
#include "tests/reliability/concurrent_calls.hpp"

namespace qorvelin::test {
namespace {

class first_call_race_test : public loaded_module_test {};

TEST_F(first_call_race_test, racing_first_calls_get_the_single_threaded_fields) {
  const std::vector<format_call> calls = many_calls(4099);
  const std::vector<format_outcome> outcomes = call_concurrently(module->routine(), calls);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const format_outcome expected = call_format(module->routine(), calls[i]);
    if (!(outcomes[i] == expected) && ++differing <= 5) {
      ADD_FAILURE() << "call " << i << ": value " << calls[i].value << " at width "
                    << calls[i].width << " differs from the single-threaded field";
    }
  }
  EXPECT_EQ(differing, 0u);
  EXPECT_EQ(host.pool().outstanding(), 0);
  EXPECT_EQ(host.pool().foreign_releases(), 0u);
}

}  // namespace
}  // namespace qorvelin::test
