#pragma once
// Texts of at most 8 bytes held in one 64-bit word, first byte in the lowest
// 8 bits and zeros above the text. The format path builds numerals and
// layout pieces this way and stores each with one 8-byte write, instead of
// writing bytes one by one and reading them back.
//
//   "E4 27 FA" -> bytes 0x00000000'00FA27E4, length 3
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace qorvelin {

static_assert(std::endian::native == std::endian::little,
              "packed texts are stored with a single little-endian write");

struct packed_text {
  std::uint64_t bytes;  // byte i of the text in bits 8i..8i+7, zeros above
  std::int32_t length;  // [0, 8]
};

// The byte at position `at` (0..7) as part of a packed word.
constexpr std::uint64_t packed_byte(std::uint8_t byte, std::int32_t at) {
  return std::uint64_t{byte} << (8 * at);
}

// The first `count` (0..8) bytes of `text`; the text tables are built with it.
consteval std::uint64_t pack_bytes(const std::uint8_t* text, std::int32_t count) {
  std::uint64_t bytes = 0;
  for (std::int32_t i = 0; i < count; ++i) bytes |= packed_byte(text[i], i);
  return bytes;
}

// The `count` (0..8) bytes at `source` as a packed word, read as two loads
// that may overlap; nothing outside the `count` bytes is read.
constexpr std::uint64_t load_packed(const std::uint8_t* source, std::int32_t count) {
  std::uint64_t bytes = 0;
  if (std::is_constant_evaluated()) {  // the compile-time checks only: memcpy is not constexpr
    for (std::int32_t i = 0; i < count; ++i) bytes |= packed_byte(source[i], i);
  } else if (count >= 4) {
    std::uint32_t head = 0;
    std::uint32_t tail = 0;
    std::memcpy(&head, source, 4);
    std::memcpy(&tail, source + count - 4, 4);
    bytes = head | std::uint64_t{tail} << (8 * (count - 4));
  } else if (count >= 2) {
    std::uint16_t head = 0;
    std::uint16_t tail = 0;
    std::memcpy(&head, source, 2);
    std::memcpy(&tail, source + count - 2, 2);
    bytes = head | std::uint64_t{tail} << (8 * (count - 2));
  } else if (count == 1) {
    bytes = source[0];
  }
  return bytes;
}

// Writes the lowest `count` (1..8) bytes of the word at `destination`: the
// text, then as many of its zeros as fit.
template <std::int32_t count = 8>
constexpr void store_packed(std::uint8_t* destination, std::uint64_t bytes) {
  static_assert(count >= 1 && count <= 8);
  if (std::is_constant_evaluated()) {  // the compile-time checks only: memcpy is not constexpr
    for (std::int32_t i = 0; i < count; ++i)
      destination[i] = static_cast<std::uint8_t>(bytes >> (8 * i));
  } else {
    std::memcpy(destination, &bytes, count);
  }
}

// Writes exactly the first `count` (0..8) bytes of the word at `destination`,
// as two stores that may overlap.
constexpr void store_packed_exact(std::uint8_t* destination, std::uint64_t bytes,
                                  std::int32_t count) {
  if (std::is_constant_evaluated()) {  // the compile-time checks only: memcpy is not constexpr
    for (std::int32_t i = 0; i < count; ++i)
      destination[i] = static_cast<std::uint8_t>(bytes >> (8 * i));
  } else if (count >= 4) {
    store_packed<4>(destination, bytes);
    store_packed<4>(destination + count - 4, bytes >> (8 * (count - 4)));
  } else if (count >= 2) {
    store_packed<2>(destination, bytes);
    store_packed<2>(destination + count - 2, bytes >> (8 * (count - 2)));
  } else if (count == 1) {
    destination[0] = static_cast<std::uint8_t>(bytes);
  }
}

}  // namespace qorvelin
