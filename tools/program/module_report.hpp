#pragma once
// What a host learns from a loaded module, written out for a person, and the
// meanings of the format routine's status codes.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "host/module_loader.hpp"

namespace qorvelin::tools {

// "width above 24" and the like; "unknown status" for codes the format does
// not define.
const char* status_meaning(std::uint32_t status);
// "width above 24 (status 0x80002028)": the reason first, for a person; the
// code after it, for a search or a bug report.
std::string describe_status(std::uint32_t status);

// The format's name record, the module descriptor, the image information and
// the version record that tkvercn1 copies out.
void print_module_info(std::FILE* out, const host::loaded_module& module,
                       const std::filesystem::path& path);

// One line: the module's name and releases, and where it was loaded from.
void print_module_version(std::FILE* out, const host::loaded_module& module,
                          const std::filesystem::path& path);

}  // namespace qorvelin::tools
