#include "tools/program/module_location.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "host/module_loader.hpp"

#ifndef QORVELIN_MODULE_DIR_FROM_PROGRAM
#define QORVELIN_MODULE_DIR_FROM_PROGRAM "../lib/qorvelin"
#endif

namespace qorvelin::tools {

namespace {

namespace fs = std::filesystem;

// The file's bytes at an offset, read on demand: a module's headers are a few
// hundred bytes of a file that may be large.
class file_bytes {
 public:
  file_bytes(const fs::path& path, std::uint64_t size)
      : file_(path, std::ios::binary), size_(size) {}

  std::uint64_t size() const { return size_; }
  // `count` bytes (at most 8) at `offset` as an unsigned number; false when
  // they are not all in the file.
  bool number(std::uint64_t offset, unsigned count, bool big_endian, std::uint64_t& value) {
    std::array<unsigned char, 8> bytes{};
    if (!within(offset, count)) return false;
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(offset));
    if (!file_.read(reinterpret_cast<char*>(bytes.data()), count)) return false;
    value = 0;
    for (unsigned i = 0; i < count; ++i) {
      value |= std::uint64_t{bytes[big_endian ? count - 1 - i : i]} << (8 * i);
    }
    return true;
  }
  // Whether [offset, offset + count) lies in the file, without overflow.
  bool within(std::uint64_t offset, std::uint64_t count) const {
    return offset <= size_ && count <= size_ - offset;
  }

 private:
  std::ifstream file_;
  std::uint64_t size_;
};

// "ends at byte N, inside ..." for a part that reaches past the end.
std::string short_file(const file_bytes& file, const std::string& part, std::uint64_t offset,
                       std::uint64_t count) {
  return "the file ends at byte " + std::to_string(file.size()) + ", inside its " + part +
         " (bytes " + std::to_string(offset) + " to " + std::to_string(offset + count) + ")";
}

// ELF: the program header table, then each loadable segment's bytes
// (p_offset, p_filesz), which the loader maps. 32- and 64-bit, either order.
bool elf_whole(file_bytes& file, std::string& why) {
  std::uint64_t word_class = 0, order = 0;
  if (!file.number(4, 1, false, word_class) || !file.number(5, 1, false, order)) {
    why = short_file(file, "ELF header", 0, 6);
    return false;
  }
  const bool wide = word_class == 2;  // ELFCLASS64; 1 is ELFCLASS32
  const bool big = order == 2;        // ELFDATA2MSB
  const unsigned address = wide ? 8 : 4;
  std::uint64_t table = 0, entry_size = 0, entries = 0;
  if (!file.number(wide ? 0x20 : 0x1C, address, big, table) ||
      !file.number(wide ? 0x36 : 0x2A, 2, big, entry_size) ||
      !file.number(wide ? 0x38 : 0x2C, 2, big, entries)) {
    why = short_file(file, "ELF header", 0, wide ? 64 : 52);
    return false;
  }
  if (!file.within(table, entry_size * entries)) {
    why = short_file(file, "program header table", table, entry_size * entries);
    return false;
  }
  constexpr std::uint64_t loadable = 1;  // PT_LOAD
  for (std::uint64_t i = 0; i < entries; ++i) {
    const std::uint64_t at = table + i * entry_size;
    std::uint64_t type = 0, offset = 0, size = 0;
    if (!file.number(at, 4, big, type) || !file.number(at + (wide ? 8 : 4), address, big, offset) ||
        !file.number(at + (wide ? 0x20 : 0x10), address, big, size)) {
      why = short_file(file, "program header table", table, entry_size * entries);
      return false;
    }
    if (type == loadable && !file.within(offset, size)) {
      why = short_file(file, "loadable segment " + std::to_string(i), offset, size);
      return false;
    }
  }
  return true;
}

// PE: after the MS-DOS stub's pointer (at 0x3C), "PE\0\0", the COFF header
// and the optional header, each section's raw data (PointerToRawData,
// SizeOfRawData), which the loader maps.
bool pe_whole(file_bytes& file, std::string& why) {
  std::uint64_t signature_at = 0, signature = 0, sections = 0, optional_size = 0;
  if (!file.number(0x3C, 4, false, signature_at) ||
      !file.number(signature_at, 4, false, signature)) {
    why = short_file(file, "PE header", 0, 0x40);
    return false;
  }
  if (signature != 0x00004550) return true;  // "PE\0\0": else not an image, the loader says so
  const std::uint64_t coff = signature_at + 4;
  if (!file.number(coff + 2, 2, false, sections) ||
      !file.number(coff + 16, 2, false, optional_size)) {
    why = short_file(file, "COFF header", coff, 20);
    return false;
  }
  constexpr std::uint64_t section_header_size = 40;
  const std::uint64_t table = coff + 20 + optional_size;
  for (std::uint64_t i = 0; i < sections; ++i) {
    const std::uint64_t at = table + i * section_header_size;
    std::uint64_t size = 0, offset = 0;
    if (!file.number(at + 16, 4, false, size) || !file.number(at + 20, 4, false, offset)) {
      why = short_file(file, "section table", table, sections * section_header_size);
      return false;
    }
    if (size != 0 && !file.within(offset, size)) {
      why = short_file(file, "section " + std::to_string(i), offset, size);
      return false;
    }
  }
  return true;
}

}  // namespace

bool module_file_usable(const fs::path& path, std::string& error) {
  std::error_code failure;
  const fs::file_status status = fs::status(path, failure);  // through links
  if (status.type() == fs::file_type::not_found) return true;
  const auto refuse = [&](const std::string& why) {
    error = "cannot load " + host::display_path(path) + ": " + why;
    return false;
  };
  if (failure) return refuse(failure.message());
  if (status.type() != fs::file_type::regular) return refuse("not a regular file");
  const std::uintmax_t size = fs::file_size(path, failure);
  if (failure) return refuse(failure.message());
  file_bytes file(path, size);
  std::uint64_t magic = 0;
  if (!file.number(0, 4, false, magic)) return true;  // too short for either: the loader's words
  std::string why;
  if (magic == 0x464C457F && !elf_whole(file, why)) return refuse(why);        // "\x7FELF"
  if ((magic & 0xFFFF) == 0x5A4D && !pe_whole(file, why)) return refuse(why);  // "MZ"
  return true;
}

bool locate_module(const std::string& requested, fs::path& path, std::string& error) {
  std::error_code failure;
  if (!requested.empty()) {
    // From UTF-8, not through the narrow code page that a std::string path
    // means on Windows.
    const fs::path absolute =
        fs::absolute(fs::path(std::u8string(requested.begin(), requested.end())), failure);
    if (failure) {
      error = "--module " + requested + ": " + failure.message();
      return false;
    }
    path = fs::path(absolute).make_preferred();
    return true;
  }

  std::string why;
  const fs::path self = host::executable_path(why);
  if (self.empty()) {
    error = "cannot find the path of this program (" + why +
            "), so not the module beside it either; --module PATH names the module";
    return false;
  }
  // Beside the program in a build or an unpacked zip; in the module folder of
  // an installed tree (bin/hebdate and lib/qorvelin/qorvelin.so).
  const fs::path beside = self.parent_path() / host::module_file_name();
  const fs::path installed =
      (self.parent_path() / QORVELIN_MODULE_DIR_FROM_PROGRAM / host::module_file_name())
          .lexically_normal();
  for (const fs::path& candidate : {beside, installed}) {
    if (fs::exists(candidate, failure)) {
      path = candidate;
      return true;
    }
  }
  error = "no module " + host::display_path(beside) + " or " + host::display_path(installed) +
          " (--module PATH names another)";
  return false;
}

}  // namespace qorvelin::tools
