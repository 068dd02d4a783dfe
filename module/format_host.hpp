#pragma once
// What the format routine is given to reach its host. The members are defined
// out of line, in baseline code, so that each compiled variant of the format
// path includes nothing of the host layer that could be built for the wrong
// processor.
#include <cstdint>

namespace qorvelin::module {

struct format_host_services {
  bool encoding_shows_hebrew() const;
  void* allocate_scratch(std::uint64_t size) const;
  void release_scratch(void* block) const;
};

}  // namespace qorvelin::module
