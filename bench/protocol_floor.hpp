#pragma once
// A format routine that does only what the host protocol forces; see
// protocol_floor.cpp.
#include <cstdint>

#include "render/format_request.hpp"

namespace qorvelin::bench {

std::uint32_t protocol_floor_format(format_request* request);

}  // namespace qorvelin::bench
