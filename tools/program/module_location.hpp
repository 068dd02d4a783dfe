#pragma once
// Where hebdate finds the module it loads, and whether the file found is one
// the system loader can map. Always an absolute path, so that the loader
// opens that file and searches nowhere else.
#include <filesystem>
#include <string>

namespace qorvelin::tools {

// The module to load: `requested` (from --module, in UTF-8) made absolute, a
// bare name being a file in the current directory; without a request, the
// module beside this program, else the one in the installed module folder.
// False with `error` for a person when there is none, or when this program
// cannot find its own path.
bool locate_module(const std::string& requested, std::filesystem::path& path, std::string& error);

// Whether the loader may be handed `path`: false, with `error` for a person,
// for anything but a regular file (a FIFO would block the loader's open), and
// for an ELF or PE image that ends before a part the loader maps (the loader
// maps a short file and dies on the first read past its end). A missing file
// and any other content are left to the loader, whose message says why.
bool module_file_usable(const std::filesystem::path& path, std::string& error);

}  // namespace qorvelin::tools
