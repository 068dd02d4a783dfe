// The HEBDATE name record and the descriptor query that hands it, and the
// format's routine table, to the host.
#include "module/format_entry.hpp"
#include "module/host_services.hpp"
#include "module/records.hpp"

namespace qorvelin::module {

namespace {
// The name record: "HEBDATE", its length and the greatest width.
consteval format_info make_format_info() {
  format_info info{};
  constexpr char name[] = "HEBDATE";
  for (std::size_t i = 0; i + 1 < sizeof name; ++i) info.name[i] = name[i];
  info.name_length = sizeof name - 1;
  info.max_width = hebdate_max_width;
  info.sixteen = 16;
  return info;
}

constexpr format_routine hebdate_routines[] = {&hebdate_format};
}  // namespace

constinit const format_info hebdate_format_info = make_format_info();

void* make_descriptor(std::int32_t type, std::int32_t count, const format_info* info,
                      const format_routine* routines) {
  std::uint64_t size = 0;
  if (type == 1) {
    size = format_list_descriptor_size;
  } else if (type == 2) {
    size = 8 * static_cast<std::uint64_t>(static_cast<std::int64_t>(count)) + 8;
  } else {
    return nullptr;
  }
  void* const block = descriptor_allocate(size);
  if (block == nullptr) {
    host_fatal_error(descriptor_failure_code, 0);
    return nullptr;
  }
  if (type == 1) {
    host_store<std::int32_t>(block, descriptor_offset::format_count, count);
    host_store<const format_info*>(block, descriptor_offset::info_pointer, info);
  } else {
    for (std::int32_t i = 0; i < count; ++i) {
      host_store<format_routine>(block, descriptor_offset::first_routine + 8 * std::size_t(i),
                                 routines[i]);
    }
  }
  return block;
}

// Each call allocates a new block, which then belongs to the host. The null argument is the one
// that type never reads.
void* hebdate_query(std::int32_t type) {
  switch (type) {
    case 1:
      return make_descriptor(1, 1, &hebdate_format_info, nullptr);
    case 2:
      return make_descriptor(2, 1, nullptr, hebdate_routines);
    default:
      return nullptr;
  }
}

}  // namespace qorvelin::module
