#pragma once
// The format routine the host calls, the one entry of the routine table.
#include <cstdint>

namespace qorvelin {
struct format_request;
}

namespace qorvelin::module {

std::uint32_t hebdate_format(format_request* request);

}  // namespace qorvelin::module
