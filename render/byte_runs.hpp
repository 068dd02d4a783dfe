#pragma once
// Short byte moves and blank fills for the format path. Field pieces are a few
// bytes long, far below the size at which a call to memmove or memset pays
// off, so runs of up to 32 bytes are done inline as two fixed-size chunks that
// may overlap (a move of up to 8 bytes through a packed word). Every chunk is
// loaded before any is stored, which makes these correct moves for
// overlapping ranges too. Longer runs (fields wider than 32) use plain loops;
// under constant evaluation everything is a loop. The short forms are always
// inlined: the format routine grew past the size at which gcc still inlines
// them, and each out-of-line call, with the spills around it, cost more than
// the move itself; inlined, only the moves for the counts a layout can have
// remain.
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "render/packed_text.hpp"

namespace qorvelin {
namespace detail {

inline constexpr std::int32_t short_run = 32;

inline constexpr std::uint8_t blank_chunk[16] = {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
                                                 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20};

// count in [size, 2 * size].
template <std::int32_t size>
[[gnu::always_inline]] inline void move_two_chunks(std::uint8_t* destination,
                                                   const std::uint8_t* source, std::int32_t count) {
  std::uint8_t head[size];
  std::uint8_t tail[size];
  std::memcpy(head, source, size);
  std::memcpy(tail, source + count - size, size);
  std::memcpy(destination, head, size);
  std::memcpy(destination + count - size, tail, size);
}

// count in [size, 2 * size].
template <std::int32_t size>
[[gnu::always_inline]] inline void blank_two_chunks(std::uint8_t* destination, std::int32_t count) {
  std::memcpy(destination, blank_chunk, size);
  std::memcpy(destination + count - size, blank_chunk, size);
}

// Moves `count` bytes, at most short_run (nothing for 0 or less); overlap allowed.
[[gnu::always_inline]] constexpr void move_short(std::uint8_t* destination,
                                                 const std::uint8_t* source, std::int32_t count) {
  if (std::is_constant_evaluated()) {
    // Only the compile-time tables and checks come here: memcpy is not constexpr.
    std::uint8_t copy[short_run] = {};
    for (std::int32_t i = 0; i < count; ++i) copy[i] = source[i];
    for (std::int32_t i = 0; i < count; ++i) destination[i] = copy[i];
  } else if (count >= 16) {
    move_two_chunks<16>(destination, source, count);
  } else if (count > 8) {
    move_two_chunks<8>(destination, source, count);
  } else if (count > 0) {
    // A text of at most 8 bytes is what the format path places: the same
    // packed word it builds its pieces in, so one short copy serves both.
    store_packed_exact(destination, load_packed(source, count), count);
  }
}

// Writes `count` blanks (nothing for a count of 0 or less).
[[gnu::always_inline]] constexpr void fill_blanks(std::uint8_t* destination, std::int32_t count) {
  if (!std::is_constant_evaluated() && count <= short_run) {
    if (count >= 16) {
      blank_two_chunks<16>(destination, count);
    } else if (count >= 8) {
      blank_two_chunks<8>(destination, count);
    } else if (count >= 4) {
      blank_two_chunks<4>(destination, count);
    } else if (count >= 2) {
      blank_two_chunks<2>(destination, count);
    } else if (count == 1) {
      destination[0] = 0x20;
    }
    return;
  }
  // Runs past short_run, and every run under constant evaluation.
  for (std::int32_t i = 0; i < count; ++i) destination[i] = 0x20;
}

}  // namespace detail
}  // namespace qorvelin
