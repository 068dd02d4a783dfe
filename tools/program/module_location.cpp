#include "tools/program/module_location.hpp"

#include <filesystem>
#include <system_error>

#include "host/module_loader.hpp"

#ifndef QORVELIN_MODULE_DIR_FROM_PROGRAM
#define QORVELIN_MODULE_DIR_FROM_PROGRAM "../lib/qorvelin"
#endif

namespace qorvelin::tools {

bool locate_module(const std::string& requested, std::filesystem::path& path, std::string& error) {
  namespace fs = std::filesystem;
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
