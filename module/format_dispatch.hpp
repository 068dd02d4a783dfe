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

}  // namespace qorvelin::module
