// hebdate_format from several threads at once against the reference host's
// thread-safe pool: every field is the one a single thread gets, and the
// pool balances.
#include <optional>

#include "tests/module/module_fixture.hpp"
#include "tests/reliability/concurrent_calls.hpp"

namespace qorvelin::test {
namespace {

class concurrency_test : public loaded_module_test {};

TEST_F(concurrency_test, threads_get_the_single_threaded_fields) {
  const std::vector<format_call> calls = many_calls(331);
  // Number 20 passes at once; without a record every call asks the locale
  // service, which the threads then share too.
  for (const std::optional<std::int32_t> encoding_number :
       {std::optional<std::int32_t>(20), std::optional<std::int32_t>()}) {
    SCOPED_TRACE(encoding_number ? "encoding number 20" : "encoding looked up in he");
    host.set_encoding_number(encoding_number);
    std::vector<format_outcome> expected;
    expected.reserve(calls.size());
    for (const format_call& call : calls) expected.push_back(call_format(module->routine(), call));

    host.pool().clear_books();
    host.clear_locale_calls();
    const std::uint64_t requests_before = host.pool().requests();
    const std::vector<format_outcome> outcomes = call_concurrently(module->routine(), calls);

    std::size_t differing = 0;
    std::size_t shown = 0;
    std::size_t past_validation = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (!(outcomes[i] == expected[i]) && ++differing <= 5) {
        ADD_FAILURE() << "call " << i << ": value " << calls[i].value << " at width "
                      << calls[i].width << " gave status " << outcomes[i].status << " \""
                      << outcomes[i].field << "\", one thread gives " << expected[i].status << " \""
                      << expected[i].field << "\"";
      }
      EXPECT_TRUE(outcomes[i].guards_intact);
      const bool refused = expected[i].output_length == untouched_length;
      past_validation += refused ? 0 : 1;
      shown += !refused && expected[i].field != asterisks(calls[i].width) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u) << "of " << calls.size() << " calls";
    EXPECT_GT(shown, calls.size() / 2);
    EXPECT_EQ(host.pool().requests() - requests_before, 2 * shown);
    EXPECT_EQ(host.pool().outstanding(), 0);
    EXPECT_EQ(host.pool().foreign_releases(), 0u);
    EXPECT_EQ(host.locale_encodings_calls(), encoding_number ? 0u : past_validation);
  }
}

}  // namespace
}  // namespace qorvelin::test
