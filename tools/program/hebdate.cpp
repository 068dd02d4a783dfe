// hebdate: writes dates in the HEBDATE format for a person. It loads the
// built module through the operating system's loader into the reference
// host, exactly as a host does, and asks the module's format routine for
// every input.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#if defined(_WIN32)
#include <io.h>
#include <windows.h>
// after windows.h
#include <shellapi.h>
#else
#include <unistd.h>
#endif

#include "host/module_loader.hpp"
#include "host/reference_host.hpp"
#include "render/format_request.hpp"
#include "tools/program/command_line.hpp"
#include "tools/program/line_filter.hpp"
#include "tools/program/module_location.hpp"
#include "tools/program/module_report.hpp"
#include "tools/reading/date_reading.hpp"
#include "tools/reading/gregorian_reading.hpp"
#include "tools/showing/date_template.hpp"
#include "tools/showing/field_output.hpp"
#include "tools/showing/month_view.hpp"
#include "tools/text/output_writer.hpp"
#include "tools/text/quoting.hpp"

#ifndef QORVELIN_TOOL_VERSION
#define QORVELIN_TOOL_VERSION "unknown"
#endif

namespace qorvelin::tools {
namespace {

#if defined(_WIN32)
// The console's output code page before hebdate chose UTF-8, 0 while it has
// not; put back however the program ends, a console break included.
UINT code_page_before = 0;

void restore_code_page() {
  if (code_page_before != 0) SetConsoleOutputCP(code_page_before);
  code_page_before = 0;
}

BOOL WINAPI on_console_break(DWORD) {
  restore_code_page();
  restore_console_mode();
  return FALSE;  // and on to the default handler, which ends the program
}

void use_utf8_console() {
  code_page_before = GetConsoleOutputCP();
  SetConsoleCtrlHandler(on_console_break, TRUE);
  SetConsoleOutputCP(CP_UTF8);
}

struct code_page_guard {
  code_page_guard() = default;
  code_page_guard(const code_page_guard&) = delete;
  code_page_guard& operator=(const code_page_guard&) = delete;
  ~code_page_guard() {
    restore_code_page();
    restore_console_mode();
  }
};
#endif

constexpr int exit_done = 0;
constexpr int exit_inputs_failed = 1;
constexpr int exit_usage = 2;
constexpr int exit_module = 3;

// Standard output flushed and closed, and any failure said with the system's
// reason; exit_inputs_failed then, `status` otherwise.
int finish_output(int status, int earlier_error) {
  int error = earlier_error;
  if (std::fflush(stdout) != 0 && error == 0) error = errno;
  if (std::ferror(stdout) && error == 0) error = EIO;
  if (std::fclose(stdout) != 0 && error == 0) error = errno;
  if (error == 0) return status;
  report(std::string("write error: ") + std::strerror(error), output_form::utf8);
  return exit_inputs_failed;
}

// --month, -3 or --year: the grids of Gregorian or, with --hebrew, Hebrew months.
void write_month(field_output& out) {
  const options& o = out.settings();
  const auto field_of = [&](std::int64_t count, std::string& field) {
    std::string_view bytes;
    if (!out.format(o.month, 0, static_cast<double>(count), hebdate_max_width, bytes)) {
      return false;
    }
    field.assign(bytes);
    return true;
  };
  std::string grid;
  if (const std::string hint = month_hint(o); !hint.empty()) out.note(0, hint);
  run_month_view(
      o, field_of, [&](const std::string& message) { out.fail(0, message); }, grid);
  out.writer().field(grid);
}

// -f FILE: its lines as standard input's; "-" is standard input.
void convert_file(field_output& output, const std::string& name) {
  if (names_standard_input(name)) {
    convert_standard_input(output);
    return;
  }
#if defined(_WIN32)
  // The name in UTF-8, as every argument: opened by its wide form.
  const int descriptor =
      _wopen(std::filesystem::path(std::u8string(name.begin(), name.end())).c_str(),
             _O_RDONLY | _O_BINARY);
#else
  const int descriptor = open(name.c_str(), O_RDONLY | O_CLOEXEC);
#endif
  if (descriptor < 0) {
    output.fail(0, "cannot read " + tools::quoted(name, '\'') + ": " + std::strerror(errno));
    return;
  }
  convert_standard_input(output, descriptor);
#if defined(_WIN32)
  _close(descriptor);
#else
  close(descriptor);
#endif
}

// A validated width the module refuses is the caller's mistake, said once:
// the module is asked once, with a value it shows.
bool check_width(const options& o, const host::loaded_module& module) {
  if (!o.validate || o.all_widths || o.month_view) return true;
  double value = 0;
  std::vector<char> output(static_cast<std::size_t>(hebdate_max_width));
  format_request request{};
  request.width = o.width;
  request.value = &value;
  request.output = output.data();
  request.output_length = -1;
  request.flags = request_validate;
  const std::uint32_t status = module.format_value(request);
  if (status != status_width_below_one && status != status_width_above_max) return true;
  return usage_error("width " + std::to_string(o.width) + ": " + describe_status(status) +
                     "; the module takes widths 1 to " + std::to_string(module.format().max_width));
}

// `argv`: on Windows in UTF-8 from the wide command line, elsewhere as given.
int run(int argc, char** argv) {
  options o;
  if (!parse_arguments(argc, argv, o)) return exit_usage;
  if (o.help) {
    // A text longer than stdio's buffer meets a full disk inside fputs: the
    // reason is kept from there, as fflush has nothing left to fail on.
    const int error = std::fputs(usage_text, stdout) == EOF ? errno : 0;
    return finish_output(exit_done, error);
  }
  if (o.version) std::printf("hebdate %s\n", QORVELIN_TOOL_VERSION);

  // The reference host's books (a lock and a set per request) are for tests.
  host::reference_host host;
  host.pool().keep_books(false);
  std::filesystem::path path;
  std::string error;
  if (!locate_module(o.module_path, path, error)) {
    report(printable(error), o.form);  // the path as typed, in the loader's words too
    finish_output(exit_module, 0);
    return exit_module;
  }
  const std::unique_ptr<host::loaded_module> module =
      host::loaded_module::open(path, host.context(), error);
  if (module == nullptr) {
    report(printable(error), o.form);  // the path as typed, in the loader's words too
    finish_output(exit_module, 0);
    return exit_module;
  }
  if (o.version) {
    print_module_version(stdout, *module, path);
    std::printf("%s\n", QORVELIN_TOOL_NOTICE);
    return finish_output(exit_done, 0);
  }
  if (o.info) {
    print_module_info(stdout, *module, path);
    return finish_output(exit_done, 0);
  }
  if (!check_width(o, *module)) return exit_usage;

#if defined(_WIN32)
  if (o.form == output_form::utf8 && _isatty(_fileno(stdout))) use_utf8_console();
#endif
  // A template writes its text in the output encoding itself.
  date_template format;
  const template_options format_options{
      o.form == output_form::utf8 ? template_encoding::utf8 : template_encoding::windows_1255,
      o.hebrew_marks ? template_marks::hebrew : template_marks::ascii};
  if (!o.format.empty() && !format.compile(o.format.substr(1), format_options, error)) {
    usage_error(error);
    return exit_usage;
  }
  field_writer out(
      stdout, o.format.empty() || o.form == output_form::hex ? o.form : output_form::windows_1255);
  field_output output(o, *module, out, o.format.empty() ? nullptr : &format);
  if (o.month_view) {
    write_month(output);
  } else {
    if (o.inputs.empty() && o.input_file.empty()) {
      o.inputs.emplace_back(o.field != 0 ? "-" : "today");
    }
    if (!o.input_file.empty()) convert_file(output, o.input_file);
    for (const std::string& input : o.inputs) {
      if (out.failed()) break;
      if (!o.date_option && names_standard_input(input)) {
        convert_standard_input(output);
      } else {
        output.write_input(input, 0);
      }
    }
  }
  out.flush();
  return finish_output(output.failures() == 0 ? exit_done : exit_inputs_failed, out.error());
}

}  // namespace
}  // namespace qorvelin::tools

int main(int argc, char** argv) {
#if defined(_WIN32)
  // Fields are bytes: no line-end translation either way. Messages too end
  // in LF, as the fields do.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
  // The arguments in UTF-8, as on Linux: the narrow ones are in the ANSI code
  // page, which cannot hold a Hebrew date typed in another.
  std::vector<std::string> utf8_arguments;
  std::vector<char*> pointers;
  int count = 0;
  if (wchar_t** const wide = CommandLineToArgvW(GetCommandLineW(), &count); wide != nullptr) {
    for (int i = 0; i < count; ++i) {
      const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
      std::string argument(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
      WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, argument.data(), size, nullptr, nullptr);
      argument.resize(argument.size() - 1);
      utf8_arguments.push_back(std::move(argument));
    }
    LocalFree(wide);
    for (std::string& argument : utf8_arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    argc = count;
    argv = pointers.data();
  }
  // The console's code page and mode as they were, on every return from run().
  const qorvelin::tools::code_page_guard guard;
#endif
  return qorvelin::tools::run(argc, argv);
}
