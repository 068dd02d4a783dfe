#pragma once
// What the format routine is given to reach its host. Inline, so that the
// pool calls and the common encoding answer need no call of their own.
#include <cstdint>

#include "module/host_services.hpp"

namespace qorvelin::module {

struct format_host_services {
  bool encoding_shows_hebrew() const {
    const void* const record = current_encoding_record(state.host_context);
    if (record != nullptr && encoding_number(record) == hebrew_capable_encoding) return true;
    return encoding_of_locale_shows_hebrew();
  }
  void* allocate_scratch(std::uint64_t size) const { return pool_allocate(size); }
  void release_scratch(void* block) const { pool_release(block); }
};

}  // namespace qorvelin::module
