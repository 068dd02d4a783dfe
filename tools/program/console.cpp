#include "tools/program/console.hpp"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// after windows.h
#include <shellapi.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace qorvelin::tools {

namespace {

#if defined(_WIN32)
// What hebdate changed on the console, for the guard and for the break
// handler, which runs on a thread of its own and takes no context.
// The output code page before UTF-8 was chosen, 0 while it has not been.
UINT code_page_before = 0;
// A handle of our own on the console whose mode was changed, as closing
// standard output may close that one before the mode is put back.
HANDLE changed_console = nullptr;
DWORD console_mode_before = 0;

void restore_console() {
  if (code_page_before != 0) SetConsoleOutputCP(code_page_before);
  code_page_before = 0;
  if (changed_console != nullptr) {
    SetConsoleMode(changed_console, console_mode_before);
    CloseHandle(changed_console);
    changed_console = nullptr;
  }
}

BOOL WINAPI on_console_break(DWORD) {
  restore_console();
  return FALSE;  // and on to the default handler, which ends the program
}

// Standard output a console that reads escape sequences, once told to.
bool console_shows_escapes() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (!GetConsoleMode(output, &mode)) return false;  // a pipe or a file
  if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) return true;
  const HANDLE process = GetCurrentProcess();
  HANDLE console = nullptr;
  if (!DuplicateHandle(process, output, process, &console, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
    return false;
  }
  if (!SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
    CloseHandle(console);  // an older console: no marks
    return false;
  }
  console_mode_before = mode;
  changed_console = console;
  return true;
}
#endif

// An environment variable set to a text, not empty.
bool set_to_text(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// COLUMNS as a count from 1 (at most 6 digits), else 0.
std::size_t columns_variable() {
  const char* value = std::getenv("COLUMNS");
  if (value == nullptr) return 0;
  const std::string_view text = value;
  if (text.empty() || text.size() > 6) return 0;
  std::size_t count = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    count = count * 10 + static_cast<std::size_t>(c - '0');
  }
  return count;
}

// The columns of the terminal standard output shows on, else 0.
std::size_t terminal_columns() {
#if defined(_WIN32)
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info)) return 0;
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  return columns > 0 ? static_cast<std::size_t>(columns) : 0;
#else
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
#endif
}

}  // namespace

console::console([[maybe_unused]] int& argc, [[maybe_unused]] char**& argv) {
#if defined(_WIN32)
  // Fields are bytes: no line-end translation either way. Messages too end
  // in LF, as the fields do.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
  SetConsoleCtrlHandler(on_console_break, TRUE);
  // The arguments in UTF-8, as on Linux: the narrow ones are in the ANSI code
  // page, which cannot hold a Hebrew date typed in another.
  int count = 0;
  wchar_t** const wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return;
  for (int i = 0; i < count; ++i) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string argument(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, argument.data(), size, nullptr, nullptr);
    argument.resize(argument.size() - 1);
    utf8_arguments_.push_back(std::move(argument));
  }
  LocalFree(wide);
  for (std::string& argument : utf8_arguments_) argument_pointers_.push_back(argument.data());
  argument_pointers_.push_back(nullptr);
  argc = count;
  argv = argument_pointers_.data();
#endif
}

console::~console() {
#if defined(_WIN32)
  restore_console();
#endif
}

void console::show_utf8() {
#if defined(_WIN32)
  if (!_isatty(_fileno(stdout)) || code_page_before != 0) return;
  code_page_before = GetConsoleOutputCP();
  SetConsoleOutputCP(CP_UTF8);
#endif
}

bool console::marks_today(color_when when) {
  if (when != color_when::terminal) return when == color_when::always;
  if (set_to_text("NO_COLOR")) return false;
  if (const char* term = std::getenv("TERM"); term != nullptr && std::string_view(term) == "dumb") {
    return false;
  }
#if defined(_WIN32)
  return console_shows_escapes();
#else
  return isatty(STDOUT_FILENO) != 0;
#endif
}

std::size_t console::width() const {
  constexpr std::size_t fallback = 80;
  if (const std::size_t columns = terminal_columns(); columns > 0) return columns;
  if (const std::size_t columns = columns_variable(); columns > 0) return columns;
  return fallback;
}

}  // namespace qorvelin::tools
