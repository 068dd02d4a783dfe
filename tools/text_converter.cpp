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

// The UTF-8 of one Windows-1255 byte by the platform's converter: 1 to 3
// bytes into `out`, or 0 when the byte has no character.
#if defined(_WIN32)
struct platform_converter {
  bool open(std::string& error) {
    if (IsValidCodePage(1255)) return true;
    error = "code page 1255 is not installed";
    return false;
  }
  std::size_t convert(char byte, char (&out)[3]) {
    wchar_t wide = 0;
    if (MultiByteToWideChar(1255, MB_ERR_INVALID_CHARS, &byte, 1, &wide, 1) != 1) return 0;
    const int length = WideCharToMultiByte(CP_UTF8, 0, &wide, 1, out, 3, nullptr, nullptr);
    return length > 0 ? static_cast<std::size_t>(length) : 0;
  }
  ~platform_converter() = default;
};
#else
struct platform_converter {
  iconv_t descriptor = reinterpret_cast<iconv_t>(-1);
  bool open(std::string& error) {
    descriptor = iconv_open("UTF-8", "WINDOWS-1255");
    if (descriptor != reinterpret_cast<iconv_t>(-1)) return true;
    error = std::string("iconv cannot convert from WINDOWS-1255 to UTF-8: ") + std::strerror(errno);
    return false;
  }
  std::size_t convert(char byte, char (&out)[3]) {
    char* in = &byte;
    std::size_t in_left = 1;
    char* to = out;
    std::size_t out_left = sizeof out;
    iconv(descriptor, nullptr, nullptr, nullptr, nullptr);  // a fresh state for each byte
    if (iconv(descriptor, &in, &in_left, &to, &out_left) == static_cast<std::size_t>(-1)) {
      return 0;
    }
    // A letter that a following point could join is held back until the end.
    iconv(descriptor, nullptr, nullptr, &to, &out_left);
    return sizeof out - out_left;
  }
  ~platform_converter() {
    if (descriptor != reinterpret_cast<iconv_t>(-1)) iconv_close(descriptor);
  }
};
#endif

}  // namespace

bool windows_1255_to_utf8::open(std::string& error) {
  platform_converter platform;
  if (!platform.open(error)) return false;
  for (int b = 1; b < 256; ++b) {  // a NUL stays a NUL (iconv may stop at one)
    char utf8[3] = {};
    std::size_t length = platform.convert(static_cast<char>(b), utf8);
    if (length == 0) {
      std::memcpy(utf8, replacement, 3);
      length = 3;
    }
    std::memcpy(characters_[b].bytes, utf8, length);
    characters_[b].bytes[length_at] = static_cast<unsigned char>(length);
  }
  characters_[0].bytes[length_at] = 1;
  return true;
}

std::string_view windows_1255_to_utf8::convert(std::string_view bytes) {
  // Three bytes a character at most, and room for the last whole word.
  if (utf8_.size() < 3 * bytes.size() + 8) utf8_.resize(3 * bytes.size() + 8);
  char* out = utf8_.data();
  const auto put = [&](char byte) {
    const utf8_entry& c = characters_[static_cast<unsigned char>(byte)];
    std::memcpy(out, c.bytes, sizeof c.bytes);  // the buffer has room; the length says what counts
    out += c.bytes[length_at];
  };
  // Four bytes a step, which saves a quarter of the instructions.
  std::size_t i = 0;
  for (; i + 4 <= bytes.size(); i += 4) {
    put(bytes[i]);
    put(bytes[i + 1]);
    put(bytes[i + 2]);
    put(bytes[i + 3]);
  }
  for (; i < bytes.size(); ++i) put(bytes[i]);
  return {utf8_.data(), static_cast<std::size_t>(out - utf8_.data())};
}

}  // namespace qorvelin::tools
