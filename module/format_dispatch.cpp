/*
 * Picks the AVX or the generic formatting routine at the first hebdate_format call and goes
 * straight to it afterwards. The choice rests in one atomic pointer that starts as a compile-time
 * null, so no start-up code has to run before the first request.
 */
#include "module/format_dispatch.hpp"

#include <atomic>

#include "render/format_request.hpp"

namespace qorvelin::module {

namespace {

cpuid_result processor_cpuid(std::uint32_t leaf, std::uint32_t subleaf) {
  cpuid_result r{};
  asm volatile("cpuid"
               : "=a"(r.eax), "=b"(r.ebx), "=c"(r.ecx), "=d"(r.edx)
               : "a"(leaf), "c"(subleaf));
  return r;
}

// XGETBV is an invalid instruction unless the OSXSAVE bit is set, so avx_usable tests that bit
// before it calls this.
std::uint64_t processor_xcr0() {
  std::uint32_t low = 0;
  std::uint32_t high = 0;
  asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return (std::uint64_t{high} << 32) | low;
}

// Chosen at the first call. Racing first calls all compute the same answer,
// so whichever store lands last changes nothing.
constinit std::atomic<format_routine> chosen_variant{nullptr};
static_assert(std::atomic<format_routine>::is_always_lock_free);

}  // namespace

bool avx_usable(cpuid_source cpuid, xcr0_source extended_control_register_0) {
  constexpr std::uint32_t osxsave_bit = 1u << 27;   // leaf 1, ECX
  constexpr std::uint32_t avx_bit = 1u << 28;       // leaf 1, ECX
  constexpr std::uint64_t sse_and_avx_state = 0x6;  // XMM and YMM registers saved
  if (cpuid(0, 0).eax < 1) return false;
  const std::uint32_t features = cpuid(1, 0).ecx;
  if ((features & osxsave_bit) == 0 || (features & avx_bit) == 0) return false;
  // Both bits are needed: 0x7 passes, while 0x3 leaves 0x2 after the mask and fails, since the
  // system would not keep the upper YMM halves across a thread switch.
  return (extended_control_register_0() & sse_and_avx_state) == sse_and_avx_state;
}

bool processor_has_avx() {
  return avx_usable(&processor_cpuid, &processor_xcr0);
}

std::uint32_t hebdate_format(format_request* request) {
  format_routine variant = chosen_variant.load(std::memory_order_acquire);
  if (variant == nullptr) {
    variant = processor_has_avx() ? &hebdate_format_avx : &hebdate_format_generic;
    chosen_variant.store(variant, std::memory_order_release);
  }
  return variant(request);
}

}  // namespace qorvelin::module
