#include "host/module_loader.hpp"

#include <cstring>
#include <filesystem>
#include <string_view>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace qorvelin::host {

namespace {

#if defined(_WIN32)
std::string utf8_from_wide(std::wstring_view text) {
  const int length = static_cast<int>(text.size());
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, utf8.data(), size, nullptr, nullptr);
  return utf8;
}

// The system's text for `code`, in UTF-8; its insert %1, where it has one, is
// `file` (inserts are left unexpanded on formatting, as the argument list is
// unknown).
std::string system_message(DWORD code, const std::string& file = "the file") {
  wchar_t text[512] = {};
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                     text, sizeof text / sizeof text[0], nullptr);
  std::string message = utf8_from_wide(std::wstring_view(text, length));
  for (std::size_t at = message.find("%1"); at != std::string::npos;
       at = message.find("%1", at + file.size())) {
    message.replace(at, 2, file);
  }
  while (!message.empty() &&
         (message.back() == '\n' || message.back() == '\r' || message.back() == '.')) {
    message.pop_back();
  }
  return message.empty() ? "error " + std::to_string(code)
                         : message + " (error " + std::to_string(code) + ")";
}

// Only the named file; its own imports (the module has none) from its folder
// and the system folder, never from the current directory or PATH.
void* open_library(const std::filesystem::path& path, std::string& error) {
  HMODULE handle = LoadLibraryExW(path.c_str(), nullptr,
                                  LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (handle == nullptr) {
    const std::string shown = display_path(path);
    error = "cannot load " + shown + ": " + system_message(GetLastError(), shown);
  }
  return reinterpret_cast<void*>(handle);
}
void* find_symbol(void* handle, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}
void close_library(void* handle) {
  FreeLibrary(static_cast<HMODULE>(handle));
}
#else
void* open_library(const std::filesystem::path& path, std::string& error) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) error = "cannot load " + display_path(path) + ": " + dlerror();
  return handle;
}
void* find_symbol(void* handle, const char* name) {
  return dlsym(handle, name);
}
void close_library(void* handle) {
  dlclose(handle);
}
#endif

// Compared together with its terminating zero, which sizeof counts: a tag that runs on after the
// equals sign is refused.
constexpr char image_tag[] = "ZYL_Image_Information=";

}  // namespace

const char* module_file_name() {
#if defined(_WIN32)
  return "qorvelin.dll";
#else
  return "qorvelin.so";
#endif
}

std::filesystem::path executable_path(std::string& error) {
#if defined(_WIN32)
  std::wstring buffer(32768, L'\0');
  const DWORD length =
      GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  if (length == 0 || length >= buffer.size()) {
    error = system_message(GetLastError());
    return {};
  }
  buffer.resize(length);
  std::filesystem::path self(buffer);
#else
  std::error_code failure;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failure);
  if (failure) {
    error = "/proc/self/exe: " + failure.message();
    return {};
  }
#endif
  if (!self.is_absolute()) {
    error = "not an absolute path: " + display_path(self);
    return {};
  }
  return self;
}

std::filesystem::path default_module_path() {
  std::string ignored;
  return executable_path(ignored).parent_path() / module_file_name();
}

std::string display_path(const std::filesystem::path& path) {
#if defined(_WIN32)
  return utf8_from_wide(path.native());
#else
  return path.native();
#endif
}

std::unique_ptr<loaded_module> loaded_module::open(const std::filesystem::path& path,
                                                   const void* host_context, std::string& error) {
  std::unique_ptr<loaded_module> module(new loaded_module);
  module->handle_ = open_library(path, error);
  if (module->handle_ == nullptr) return nullptr;
  const auto fail = [&](const std::string& why) {
    error = display_path(path) + ": " + why;
    return nullptr;
  };
  module->mcn_main_ = reinterpret_cast<mcn_main_routine>(find_symbol(module->handle_, "mcn_main"));
  if (module->mcn_main_ == nullptr) return fail("no export mcn_main");
  module->tkvercn1_ = reinterpret_cast<tkvercn1_routine>(find_symbol(module->handle_, "tkvercn1"));
  if (module->tkvercn1_ == nullptr) return fail("no export tkvercn1");

  module->image_ = module->mcn_main_(host_context, 0);
  if (module->image_ == nullptr) return fail("mcn_main returned no image information");
  if (std::memcmp(module->image_->tag, image_tag, sizeof image_tag) != 0) {
    return fail("image information has no valid tag");
  }
  if (module->image_->module_list == nullptr || module->image_->module_list[0] == nullptr) {
    return fail("image information lists no module");
  }
  module->descriptor_ = module->image_->module_list[0];
  if (module->descriptor_->query == nullptr) return fail("module descriptor has no query routine");

  const void* names = module->query(1);
  if (names == nullptr) return fail("descriptor query 1 gave nothing");
  std::int32_t count = 0;
  std::memcpy(&count, names, sizeof count);
  std::memcpy(&module->format_,
              static_cast<const char*>(names) + module::descriptor_offset::info_pointer,
              sizeof module->format_);
  if (count < 1 || module->format_ == nullptr) return fail("descriptor query 1 names no format");

  const void* routines = module->query(2);
  if (routines == nullptr) return fail("descriptor query 2 gave nothing");
  std::memcpy(&module->routine_,
              static_cast<const char*>(routines) + module::descriptor_offset::first_routine,
              sizeof module->routine_);
  if (module->routine_ == nullptr) return fail("descriptor query 2 has no routine");
  return module;
}

loaded_module::~loaded_module() {
  if (handle_ != nullptr) close_library(handle_);
}

}  // namespace qorvelin::host
