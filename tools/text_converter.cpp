#include "tools/text_converter.hpp"

#include <cerrno>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace qorvelin::tools {

namespace {
constexpr char replacement[] = "\xEF\xBF\xBD";  // U+FFFD
}

#if defined(_WIN32)

windows_1255_to_utf8::~windows_1255_to_utf8() = default;

bool windows_1255_to_utf8::open(std::string& error) {
  if (IsValidCodePage(1255)) return true;
  error = "code page 1255 is not installed";
  return false;
}

std::string_view windows_1255_to_utf8::convert(std::string_view bytes) {
  if (bytes.empty()) return {};
  // A single-byte code page: one UTF-16 unit a byte, at most three UTF-8
  // bytes a unit.
  const int count = static_cast<int>(bytes.size());
  if (wide_.size() < bytes.size()) wide_.resize(bytes.size());
  if (utf8_.size() < 3 * bytes.size()) utf8_.resize(3 * bytes.size());
  const int units = MultiByteToWideChar(1255, 0, bytes.data(), count, wide_.data(), count);
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide_.data(), units, utf8_.data(),
                                         static_cast<int>(utf8_.size()), nullptr, nullptr);
  return {utf8_.data(), static_cast<std::size_t>(length > 0 ? length : 0)};
}

#else

namespace {
iconv_t as_iconv(void* descriptor) {
  return static_cast<iconv_t>(descriptor);
}
}  // namespace

windows_1255_to_utf8::~windows_1255_to_utf8() {
  if (descriptor_ != nullptr) iconv_close(as_iconv(descriptor_));
}

bool windows_1255_to_utf8::open(std::string& error) {
  const iconv_t descriptor = iconv_open("UTF-8", "WINDOWS-1255");
  if (descriptor == reinterpret_cast<iconv_t>(-1)) {
    error = std::string("iconv cannot convert from WINDOWS-1255 to UTF-8: ") + std::strerror(errno);
    return false;
  }
  descriptor_ = descriptor;
  return true;
}

std::string_view windows_1255_to_utf8::convert(std::string_view bytes) {
  if (utf8_.size() < 3 * bytes.size() + 16) utf8_.resize(3 * bytes.size() + 16);
  char* in = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  char* out = utf8_.data();
  std::size_t out_left = utf8_.size();
  const auto grow = [&] {
    const std::size_t done = static_cast<std::size_t>(out - utf8_.data());
    utf8_.resize(utf8_.size() * 2);
    out = utf8_.data() + done;
    out_left = utf8_.size() - done;
  };
  while (in_left > 0) {
    if (iconv(as_iconv(descriptor_), &in, &in_left, &out, &out_left) !=
        static_cast<std::size_t>(-1)) {
      break;
    }
    if (errno == E2BIG) {
      grow();
      continue;
    }
    // A byte with no character: mark it and go on after it.
    if (out_left < sizeof replacement) grow();
    std::memcpy(out, replacement, sizeof replacement - 1);
    out += sizeof replacement - 1;
    out_left -= sizeof replacement - 1;
    ++in;
    --in_left;
  }
  // The converter may hold back a letter that a following point could join;
  // the chunk ends here, so let it go.
  while (iconv(as_iconv(descriptor_), nullptr, nullptr, &out, &out_left) ==
             static_cast<std::size_t>(-1) &&
         errno == E2BIG) {
    grow();
  }
  return {utf8_.data(), static_cast<std::size_t>(out - utf8_.data())};
}

#endif

}  // namespace qorvelin::tools
