// The AVX decision that picks the format's variant: fed chosen CPUID and
// XGETBV answers, and on this machine compared with sources that do not share
// its code.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "module/format_dispatch.hpp"

namespace qorvelin::testing {
namespace {

using module::cpuid_result;

constexpr std::uint32_t osxsave = 1u << 27;
constexpr std::uint32_t avx = 1u << 28;
constexpr std::uint32_t all_bits = 0xFFFFFFFF;

// The answers the fake instructions give, and which of them were asked.
struct fake_processor {
  std::uint32_t highest_leaf;
  cpuid_result leaf_1;
  std::uint64_t xcr0;
  bool leaf_1_asked = false;
  bool xcr0_asked = false;
};
fake_processor fake{};

cpuid_result fake_cpuid(std::uint32_t leaf, std::uint32_t subleaf) {
  EXPECT_EQ(subleaf, 0u);
  if (leaf == 0) return {fake.highest_leaf, 0x756E6547, 0x6C65746E, 0x49656E69};
  EXPECT_EQ(leaf, 1u);
  EXPECT_GE(fake.highest_leaf, 1u) << "leaf 1 asked beyond the highest leaf";
  fake.leaf_1_asked = true;
  return fake.leaf_1;
}

std::uint64_t fake_xcr0() {
  fake.xcr0_asked = true;
  return fake.xcr0;
}

TEST(processor_detection, decides_from_cpuid_and_xcr0) {
  const struct {
    const char* what;
    std::uint32_t highest_leaf;
    cpuid_result leaf_1;
    std::uint64_t xcr0;
    bool usable;
  } cases[] = {
      {"AVX, OSXSAVE, XMM and YMM state", 13, {0, 0, osxsave | avx, 0}, 0x7, true},
      {"AVX-512 state as well", 13, {0, 0, osxsave | avx, 0}, 0xE7, true},
      {"only the two bits in ECX", 1, {0, 0, osxsave | avx, 0}, 0x6, true},
      {"OSXSAVE clear", 13, {all_bits, all_bits, all_bits & ~osxsave, all_bits}, 0x7, false},
      {"AVX clear", 13, {all_bits, all_bits, all_bits & ~avx, all_bits}, 0x7, false},
      {"XCR0 without YMM state", 13, {0, 0, osxsave | avx, 0}, 0x3, false},
      {"XCR0 without XMM state", 13, {0, 0, osxsave | avx, 0}, 0x5, false},
      {"XCR0 empty", 13, {0, 0, osxsave | avx, 0}, 0, false},
      // The bits belong to ECX only: set everywhere else they mean nothing.
      {"the bits in EAX, EBX and EDX", 13, {all_bits, all_bits, 0, all_bits}, 0x7, false},
      {"no leaf 1", 0, {all_bits, all_bits, all_bits, all_bits}, 0x7, false},
  };
  for (const auto& c : cases) {
    fake = {c.highest_leaf, c.leaf_1, c.xcr0};
    EXPECT_EQ(module::avx_usable(&fake_cpuid, &fake_xcr0), c.usable) << c.what;
    EXPECT_EQ(fake.leaf_1_asked, c.highest_leaf >= 1) << c.what;
    // XGETBV faults unless the system has enabled it (OSXSAVE).
    const bool xgetbv_enabled = c.highest_leaf >= 1 && (c.leaf_1.ecx & osxsave) != 0;
    if (!xgetbv_enabled) {
      EXPECT_FALSE(fake.xcr0_asked) << c.what;
    }
    if (c.usable) {
      EXPECT_TRUE(fake.xcr0_asked) << c.what;
    }
  }
}

// The compiler's run-time library answers from its own CPUID and XGETBV code
// (AVX only with the YMM state saved); Linux reports the flag "avx" only when
// it saves that state too.
TEST(processor_detection, agrees_with_independent_sources) {
  __builtin_cpu_init();
  const bool detected = module::processor_has_avx();
  EXPECT_EQ(detected, __builtin_cpu_supports("avx") != 0);
#ifdef __linux__
  std::ifstream cpuinfo("/proc/cpuinfo");
  ASSERT_TRUE(cpuinfo) << "cannot read /proc/cpuinfo";
  std::string line;
  bool flags_seen = false;
  while (std::getline(cpuinfo, line)) {
    if (line.rfind("flags", 0) != 0) continue;
    std::istringstream words(line.substr(line.find(':') + 1));
    bool listed = false;
    for (std::string flag; words >> flag;) listed = listed || flag == "avx";
    EXPECT_EQ(detected, listed) << line;
    flags_seen = true;
  }
  EXPECT_TRUE(flags_seen) << "no flags line in /proc/cpuinfo";
#endif
}

}  // namespace
}  // namespace qorvelin::testing
