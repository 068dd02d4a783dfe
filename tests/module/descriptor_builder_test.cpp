// The descriptor builder, linked directly: the query hands it only types 1
// and 2, so its refusal of any other type is reached from here alone.
#include <gtest/gtest.h>

#include <cstdint>

#include "host/reference_host.hpp"
#include "module/exports.hpp"
#include "module/records.hpp"

namespace qorvelin::test {
namespace {

TEST(descriptor_builder, other_types_are_refused_before_the_host_is_asked) {
  host::reference_host host;
  mcn_main(host.context(), 0);
  for (const std::int32_t type : {0, 3, -1, 1000}) {
    EXPECT_EQ(module::make_descriptor(type, 1, &module::hebdate_format_info, nullptr), nullptr)
        << type;
  }
  EXPECT_EQ(host.descriptors().requests(), 0u);
  EXPECT_TRUE(host.fatal_errors().empty());
}

}  // namespace
}  // namespace qorvelin::test
