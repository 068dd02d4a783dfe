/*
 * Writes what a loaded module says about itself as labelled rows on an open stream, and turns
 * status codes into words. The full report prints three records it reads through the loaded module
 * object, then fills a fourth by calling a routine of the module itself; the one-line version
 * needs only two of the first three and makes no such call. Fixed-size character fields are cut to
 * a view before printing, while text behind pointers is tested for null first. Values are shown as
 * found, and none of them stops the report.
 */
#include "tools/program/module_report.hpp"

#include <cinttypes>
#include <cstring>
#include <string_view>

#include "module/records.hpp"
#include "render/format_request.hpp"
#include "tools/text/quoting.hpp"

namespace qorvelin::tools {

namespace {

// The text of a fixed-size character field of a module record: up to its
// first zero byte, never past the field.
template <std::size_t size>
std::string_view record_text(const char (&field)[size]) {
  // The search stops at the field's size, so a field filled to its last byte, with no zero, gives
  // its whole length: "ab" in a field of 4 gives 2, four letters give 4. The view points into the
  // record and lasts only as long as the record does.
  const void* zero = std::memchr(field, 0, size);
  return {field, zero == nullptr
                     ? size
                     : static_cast<std::size_t>(static_cast<const char*>(zero) - field)};
}

// Goes byte by byte, so it takes a block of any type; a size of 0 counts as all zero.
bool all_zero(const void* bytes, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (std::size_t i = 0; i < size; ++i) {
    if (p[i] != 0) return false;
  }
  return true;
}

// The length goes in as the precision, because a view from record_text need not end in a zero byte
// and a plain %s could read past the field.
void print_text(std::FILE* out, const char* label, std::string_view text) {
  std::fprintf(out, "  %-16s \"%.*s\"\n", label, static_cast<int>(text.size()), text.data());
}

// For text that ends in a zero byte. Null is printed as a bare word without quotes, both because
// %s must not be given a null pointer and so that it can't be taken for an empty text, which shows
// as "".
void print_pointer_text(std::FILE* out, int number, const char* label, const char* text) {
  if (text == nullptr) {
    std::fprintf(out, "  %2d %-18s null\n", number, label);
  } else {
    std::fprintf(out, "  %2d %-18s \"%s\"\n", number, label, text);
  }
}

}  // namespace

// Gives string literals, so the result is never null, stays valid and is not to be freed. The
// limits in the words are written out by hand: a change to the format's greatest width has to be
// made here too.
const char* status_meaning(std::uint32_t status) {
  switch (status) {
    case status_done:
      return "done";
    case status_width_below_one:
      return "width below 1";
    case status_width_above_max:
      return "width above 24";
    case status_decimals_below_zero:
      return "decimals below 0";
    case status_decimals_above_zero:
      return "decimals above 0";
    case status_no_scratch_memory:
      return "no scratch block from the host's memory pool";
    default:
      return "unknown status";
  }
}

// The code takes 2 characters for 0x, 8 digits and the closing zero, 11 of the 16 bytes. Status 5
// would print as 0x00000005; for an unknown status the code is the only part that tells one from
// another.
std::string describe_status(std::uint32_t status) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08" PRIX32, status);
  return std::string(status_meaning(status)) + " (status " + code + ")";
}

void print_module_info(std::FILE* out, const host::loaded_module& module,
                       const std::filesystem::path& path) {
  // The string printable returns is a temporary that lives to the end of this statement, long
  // enough for its c_str() to be printed.
  std::fprintf(out, "module file         %s\n", printable(host::display_path(path)).c_str());

  const module::format_info& format = module.format();
  std::fprintf(out, "format name record (descriptor query 1)\n");
  print_text(out, "name", record_text(format.name));
  // The braces turn the field into the unsigned int that %u expects, and would not compile if the
  // field's type could lose value on the way.
  std::fprintf(out, "  %-16s %u\n", "name length", unsigned{format.name_length});
  std::fprintf(out, "  %-16s %u\n", "greatest width", unsigned{format.max_width});
  // The rows of fixed values name byte offsets in the record, so that an unexpected value can be
  // found in a dump; they are printed and not compared with anything.
  std::fprintf(out,
               "  %-16s offset 32: %" PRIu32 ", offset 36: %u, offset 42: %u, offsets 44-63: %s\n",
               "fixed values", format.zero_32, unsigned{format.zero_36}, unsigned{format.sixteen},
               all_zero(format.zero_44, sizeof format.zero_44) ? "all zero" : "not all zero");

  const module::module_descriptor& descriptor = module.descriptor();
  std::fprintf(out, "module descriptor\n");
  print_text(out, "name", record_text(descriptor.name));
  std::fprintf(out,
               "  %-16s offset 0: %u, offset 2: 0x%04X, offset 4: %" PRIu32 ", offset 8: %" PRIu32
               ", offset 32: %" PRIu32 "\n",
               "fixed values", unsigned{descriptor.zero}, unsigned{descriptor.all_ones},
               descriptor.first_size, descriptor.second_size, descriptor.one);
  std::fprintf(out, "  %-16s %" PRIu32 ", %" PRIu32 ", %" PRIu32 "\n", "build values",
               descriptor.build_values[0], descriptor.build_values[1], descriptor.build_values[2]);

  const module::image_information& image = module.image();
  std::fprintf(out, "image information (mcn_main)\n");
  print_text(out, "tag", record_text(image.tag));
  print_text(out, "short release", record_text(image.short_release));
  print_text(out, "long release", record_text(image.long_release));
  print_text(out, "build date", record_text(image.build_date));
  print_text(out, "level", record_text(image.level));
  std::fprintf(out, "  %-16s %" PRIu32 "\n", "build value", image.build_value);
  std::fprintf(out, "  %-16s offset 28: %" PRIu32 "\n", "fixed value", image.eight);
  print_text(out, "notice", image.notice == nullptr ? std::string_view("(null)") : image.notice);

  module::version_record record;
  // Cleared before the module sees it, so that a field the routine leaves alone prints as null or
  // 0 instead of sending %s to a stray address.
  std::memset(&record, 0, sizeof record);
  // The first parentheses fetch the routine, the second call it. Its answer is only printed: the
  // rows below follow whatever it is.
  const std::uint64_t answer = module.tkvercn1()(&record);
  std::fprintf(out, "version record (tkvercn1, answered %" PRIu64 ")\n", answer);
  // The number is written by hand in each call, so a row added or moved needs its number set as
  // well. An empty label still fills its 18 columns and keeps the values aligned.
  print_pointer_text(out, 1, "release", record.release);
  print_pointer_text(out, 2, "build stream", record.build_stream);
  print_pointer_text(out, 3, "", record.empty_3);
  // Field 4 is a number, not a pointer, so it has its own format, with the same column widths as
  // print_pointer_text.
  std::fprintf(out, "  %2d %-18s %" PRIu64 " (seconds since 1970-01-01 UTC)\n", 4, "build time",
               record.build_time);
  print_pointer_text(out, 5, "", record.base);
  print_pointer_text(out, 6, "build id", record.build_id_8);
  print_pointer_text(out, 7, "", record.sup);
  print_pointer_text(out, 8, "build id", record.build_id_19);
  print_pointer_text(out, 9, "", record.empty_9);
  print_pointer_text(out, 10, "", record.version);
  print_pointer_text(out, 11, "", record.separator);
  print_pointer_text(out, 12, "", record.empty_12);
  print_pointer_text(out, 13, "hotfix", record.hotfix);
  print_pointer_text(out, 14, "build id", record.build_id_14);
  print_pointer_text(out, 15, "image description", record.image_description);
  print_pointer_text(out, 16, "platform", record.platform);
  print_pointer_text(out, 17, "build time", record.build_time_text);
  // 21 columns are the 2 of the number, a blank and the 18 of the label, which puts this value
  // under the others.
  std::fprintf(out, "  %-21s %s\n", "18-26",
               all_zero(record.unused, sizeof record.unused) ? "null" : "not all null");
}

void print_module_version(std::FILE* out, const host::loaded_module& module,
                          const std::filesystem::path& path) {
  const module::image_information& image = module.image();
  const std::string_view name = record_text(module.descriptor().name);
  const std::string_view release = record_text(image.short_release);
  const std::string_view long_release = record_text(image.long_release);
  const std::string_view built = record_text(image.build_date);
  // Each view needs its length just before its data, as %.*s takes them in pairs; a pair out of
  // order would make printf read a pointer as a length.
  std::fprintf(out, "module %.*s %.*s (%.*s, built %.*s) from %s\n", static_cast<int>(name.size()),
               name.data(), static_cast<int>(release.size()), release.data(),
               static_cast<int>(long_release.size()), long_release.data(),
               static_cast<int>(built.size()), built.data(),
               printable(host::display_path(path)).c_str());
}

}  // namespace qorvelin::tools
