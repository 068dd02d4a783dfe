#pragma once
// The field utility the format routine uses: filling a field. The others,
// copy_to_field and justify_field, are in render/reference.hpp. The module
// links no C runtime, so the byte work is inline.
#include <cstdint>

namespace qorvelin {

// Sets `count` bytes from `destination` on to `value`.
inline void fill_bytes(void* destination, std::uint8_t value, std::uint64_t count) {
  auto* const bytes = static_cast<std::uint8_t*>(destination);
  for (std::uint64_t i = 0; i < count; ++i) bytes[i] = value;
}

}  // namespace qorvelin
