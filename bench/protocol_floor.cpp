// The protocol floor: a format routine with the module's interface that does
// only what the host protocol forces on every call (validation, the encoding
// answer, output_length, the value test, both pool pairs in their order, and
// `width` bytes written) and nothing of the date. The format benchmark runs it
// through the same host as the module, so the difference between the two is
// what converting and composing the date costs.
#include "bench/protocol_floor.hpp"

#include "module/format_host.hpp"
#include "render/byte_runs.hpp"
#include "render/hebdate_format.hpp"

namespace qorvelin::bench {

std::uint32_t protocol_floor_format(format_request* request) {
  const module::format_host_services host;
  if (const std::uint32_t refusal = hebdate_request_refusal(*request); refusal != status_done)
    return refusal;
  const std::int32_t width = request->width;
  if (!host.encoding_shows_hebrew()) {
    fill_unshowable(*request);
    request->output_length = width;
    return status_done;
  }
  request->output_length = width;
  if (!hebdate_value_accepted(*request->value)) {
    fill_unshowable(*request);
    return status_done;
  }
  void* const date_block = host.allocate_scratch(date_block_size);
  if (date_block == nullptr) {
    fill_unshowable(*request);
    return status_no_scratch_memory;
  }
  void* const numeral_block = host.allocate_scratch(numeral_block_size);
  if (numeral_block == nullptr) {
    host.release_scratch(date_block);
    fill_unshowable(*request);
    return status_no_scratch_memory;
  }
  detail::fill_blanks(reinterpret_cast<std::uint8_t*>(request->output), width);
  host.release_scratch(numeral_block);
  host.release_scratch(date_block);
  return status_done;
}

}  // namespace qorvelin::bench
