#pragma once
// Opens a built module through the operating system's loader and walks it as
// a host does: mcn_main -> image information -> module descriptor ->
// descriptor query -> the format's name record and routine table.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "module/records.hpp"
#include "render/format_request.hpp"

namespace qorvelin::host {

using mcn_main_routine = const module::image_information* (*)(const void* host, std::uint64_t);
using tkvercn1_routine = std::uint64_t (*)(void* buffer);

class loaded_module {
 public:
  // Loads exactly the file at `path`, which should be absolute: a bare name
  // would be looked up on the system loader's search path.
  // Null with `error` saying what failed: opening, an export, or a step of the walk.
  static std::unique_ptr<loaded_module> open(const std::string& path, const void* host_context,
                                             std::string& error);
  ~loaded_module();
  loaded_module(const loaded_module&) = delete;
  loaded_module& operator=(const loaded_module&) = delete;

  mcn_main_routine mcn_main() const { return mcn_main_; }
  tkvercn1_routine tkvercn1() const { return tkvercn1_; }
  const module::image_information& image() const { return *image_; }
  const module::module_descriptor& descriptor() const { return *descriptor_; }
  const module::format_info& format() const { return *format_; }
  // A fresh descriptor from the module's query (the host owns it).
  void* query(std::int32_t type) const { return descriptor_->query(type); }
  format_routine routine() const { return routine_; }
  std::uint32_t format_value(format_request& request) const { return routine_(&request); }

 private:
  loaded_module() = default;
  void* handle_ = nullptr;
  mcn_main_routine mcn_main_ = nullptr;
  tkvercn1_routine tkvercn1_ = nullptr;
  const module::image_information* image_ = nullptr;
  const module::module_descriptor* descriptor_ = nullptr;
  const module::format_info* format_ = nullptr;
  format_routine routine_ = nullptr;
};

// The module's file name on this platform: qorvelin.so or qorvelin.dll.
const char* module_file_name();
// The running executable's absolute path, resolved by the system; empty with
// `error` saying why when the system cannot tell.
std::filesystem::path executable_path(std::string& error);
// The module beside the running executable.
std::string default_module_path();

}  // namespace qorvelin::host
