#pragma once
// Where hebdate finds the module it loads. Always an absolute path, so that
// the system loader opens that file and searches nowhere else.
#include <filesystem>
#include <string>

namespace qorvelin::tools {

// The module to load: `requested` (from --module, in UTF-8) made absolute, a
// bare name being a file in the current directory; without a request, the
// module beside this program, else the one in the installed module folder.
// False with `error` for a person when there is none, or when this program
// cannot find its own path.
bool locate_module(const std::string& requested, std::filesystem::path& path, std::string& error);

}  // namespace qorvelin::tools
