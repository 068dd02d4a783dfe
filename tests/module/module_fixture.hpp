#pragma once
// A reference host with the built module loaded into it, as a host loads it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "host/module_loader.hpp"
#include "host/reference_host.hpp"

namespace qorvelin::test {

class loaded_module_test : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    module = host::loaded_module::open(host::default_module_path(), host.context(), error);
    ASSERT_NE(module, nullptr) << error;
    host.descriptors().clear_books();
  }

  host::reference_host host;
  std::unique_ptr<host::loaded_module> module;
};

template <class value_type>
value_type read_at(const void* base, std::size_t offset) {
  value_type value;
  std::memcpy(&value, static_cast<const unsigned char*>(base) + offset, sizeof value);
  return value;
}

inline std::string text_at(const void* base, std::size_t offset) {
  return std::string(static_cast<const char*>(base) + offset);
}

// True when bytes [from, to) of `base` are all `value`.
inline bool all_bytes(const void* base, std::size_t from, std::size_t to, unsigned char value) {
  const auto* bytes = static_cast<const unsigned char*>(base);
  for (std::size_t i = from; i < to; ++i) {
    if (bytes[i] != value) return false;
  }
  return true;
}

}  // namespace qorvelin::test
