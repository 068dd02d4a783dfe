#pragma once
// The format routine the host calls, and the two compiled variants behind it.
#include <cstdint>

namespace qorvelin {
struct format_request;
}

namespace qorvelin::module {

// The routine-table entry: picks a variant by the processor at its first call.
std::uint32_t hebdate_format(format_request* request);

// The format path built for any x86-64 processor, and built with AVX.
std::uint32_t hebdate_format_generic(format_request* request);
std::uint32_t hebdate_format_avx(format_request* request);

// True when the processor has AVX and the operating system saves its state.
bool processor_has_avx();

// The decision behind processor_has_avx, from given answers of the CPUID and
// XGETBV instructions, so that a test can feed it any processor. XGETBV is
// asked only when CPUID says the operating system enabled it (OSXSAVE).
struct cpuid_result {
  std::uint32_t eax, ebx, ecx, edx;
};
using cpuid_source = cpuid_result (*)(std::uint32_t leaf, std::uint32_t subleaf);
using xcr0_source = std::uint64_t (*)();
bool avx_usable(cpuid_source cpuid, xcr0_source extended_control_register_0);

}  // namespace qorvelin::module
