/*
 * Forwards the host's request, by reference, to hebdate_format_with, together with a stateless
 * format_host_services.
 */
#include "module/format_entry.hpp"

#include "module/format_host.hpp"
#include "render/hebdate_format.hpp"

namespace qorvelin::module {

std::uint32_t hebdate_format(format_request* request) {
  return hebdate_format_with(*request, format_host_services{});
}

}  // namespace qorvelin::module
