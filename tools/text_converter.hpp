#pragma once
// Windows-1255 to UTF-8 with the platform's own converter: iconv on Linux,
// MultiByteToWideChar(1255) and WideCharToMultiByte(CP_UTF8) on Windows.
// Buffers are reused, so converting chunk after chunk allocates only when a
// chunk is larger than any before it.
#include <string>
#include <string_view>
#include <vector>

namespace qorvelin::tools {

class windows_1255_to_utf8 {
 public:
  windows_1255_to_utf8() = default;
  ~windows_1255_to_utf8();
  windows_1255_to_utf8(const windows_1255_to_utf8&) = delete;
  windows_1255_to_utf8& operator=(const windows_1255_to_utf8&) = delete;

  // False with `error` when the platform has no converter for the code page.
  bool open(std::string& error);
  // The UTF-8 text of `bytes`, valid until the next call. A byte that has no
  // character in the code page becomes U+FFFD.
  std::string_view convert(std::string_view bytes);

 private:
  std::vector<char> utf8_;
#if defined(_WIN32)
  std::vector<wchar_t> wide_;
#else
  void* descriptor_ = nullptr;  // an iconv_t
#endif
};

}  // namespace qorvelin::tools
