#include "tools/text/output_writer.hpp"

#include <cerrno>
#include <cstring>

#include "tools/text/text_constants.hpp"

namespace qorvelin::tools {

namespace {
constexpr std::size_t chunk_size = 64 * 1024;
}  // namespace

char* spell_hex_bytes(std::string_view bytes, char* to) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) *to++ = ' ';
    const auto byte = static_cast<unsigned char>(bytes[i]);
    *to++ = hex_digits[byte >> 4];
    *to++ = hex_digits[byte & 0x0F];
  }
  return to;
}

field_writer::field_writer(std::FILE* out, output_form form)
    : out_(out), form_(form), pending_(chunk_size) {}

char* field_writer::room(std::size_t size) {
  // A piece never straddles two chunks, so a chunk always ends between lines
  // or pieces and converts on its own.
  if (used_ + size > pending_.size()) make_room(size);
  char* const at = pending_.data() + used_;
  used_ += size;
  return at;
}

void field_writer::field(std::string_view bytes) {
  if (form_ != output_form::hex) {
    std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
    return;
  }
  if (!bytes.empty()) spell_hex_bytes(bytes, room(3 * bytes.size() - 1));
}

void field_writer::make_room(std::size_t size) {
  flush();
  if (size > pending_.size()) pending_.resize(size);
}

void field_writer::spell_hex(std::size_t length) {
  hex_field_.assign(pending_.data() + used_, length);
  field(hex_field_);
}

void field_writer::text(std::string_view ascii) {
  std::memcpy(room(ascii.size()), ascii.data(), ascii.size());
}

void field_writer::verbatim(std::string_view bytes) {
  if (form_ != output_form::utf8) {
    text(bytes);  // no conversion to keep them from
    return;
  }
  write_pending();
  if (!failed_) failed_ = std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size();
  if (failed_ && error_ == 0) error_ = errno != 0 ? errno : EIO;
}

void field_writer::write_pending() {
  if (used_ > 0 && !failed_) {
    std::string_view out(pending_.data(), used_);
    if (form_ == output_form::utf8) out = converter_.convert(out);
    if (visual_ != nullptr) out = visual_->lines(out);
    failed_ = std::fwrite(out.data(), 1, out.size(), out_) != out.size();
  }
  used_ = 0;
}

bool field_writer::flush() {
  write_pending();
  if (visual_ != nullptr && !failed_) {
    const std::string_view rest = visual_->rest();
    failed_ = std::fwrite(rest.data(), 1, rest.size(), out_) != rest.size();
  }
  if (!failed_) failed_ = std::fflush(out_) != 0;
  if (failed_ && error_ == 0) error_ = errno != 0 ? errno : EIO;
  return !failed_;
}

}  // namespace qorvelin::tools
