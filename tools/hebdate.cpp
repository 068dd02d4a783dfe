// hebdate: writes dates in the HEBDATE format for a person. It loads the
// built module through the operating system's loader into the reference
// host, exactly as a host does, and asks the module's format routine for
// every input.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

#include "host/module_loader.hpp"
#include "host/reference_host.hpp"
#include "render/format_request.hpp"
#include "tools/field_writer.hpp"
#include "tools/inputs.hpp"
#include "tools/line_reader.hpp"
#include "tools/module_location.hpp"
#include "tools/module_report.hpp"

#ifndef QORVELIN_TOOL_VERSION
#define QORVELIN_TOOL_VERSION "unknown"
#endif

namespace qorvelin::tools {
namespace {

constexpr int exit_done = 0;
constexpr int exit_inputs_failed = 1;
constexpr int exit_usage = 2;
constexpr int exit_module = 3;

constexpr std::int32_t default_width = 24;
// Without validation the module writes whatever width it is given; the
// program keeps that to a field it can hold.
constexpr std::int32_t largest_unvalidated_width = 4096;

constexpr char usage_text[] =
    "Usage: hebdate [options] [input...]\n"
    "Writes dates of the fixed Hebrew calendar in Hebrew letters, one field a line, by\n"
    "loading the HEBDATE format module and asking it for each input as a host does.\n"
    "\n"
    "inputs (none: today)\n"
    "  YYYY-MM-DD          a proleptic Gregorian date (a year of four or five digits)\n"
    "  today               the local date (with --days as well)\n"
    "  -                   one input a line from standard input\n"
    "  with --days every input is a host day count instead: days since 1960-01-01,\n"
    "  any double (22177, -0.5, 1e9, nan, -inf)\n"
    "\n"
    "options\n"
    "  -w, --width N       field width, default 24 (the module takes 1 to 24)\n"
    "      --no-validate   do not ask the module to validate the width\n"
    "      --all-widths    for each input, a table of the widths 1 to 24\n"
    "      --days          read the inputs as host day counts\n"
    "      --encoding E    utf-8 (default) or windows-1255 (the module's bytes unchanged)\n"
    "      --hex           the module's bytes in hexadecimal\n"
    "      --module PATH   the module to load (default: the one beside this program,\n"
    "                      else ../lib/qorvelin/ from this program's folder)\n"
    "      --info          what a host learns from the module\n"
    "      --version       this program's and the module's versions\n"
    "  -h, --help          this text\n"
    "\n"
    "examples\n"
    "  hebdate 2020-09-19 2024-03-26\n"
    "  hebdate -w 12 today\n"
    "  hebdate --all-widths 2020-09-19\n"
    "  hebdate --days --hex 22177 -138061 nan\n"
    "  seq 0 99999 | hebdate --days -\n"
    "\n"
    "exit status: 0 done, 1 some inputs failed, 2 bad usage, 3 module not usable\n";

struct options {
  std::int32_t width = default_width;
  bool validate = true;
  bool all_widths = false;
  input_kind kind = input_kind::dates;
  output_form form = output_form::utf8;
  bool hex = false;
  std::string module_path;
  bool help = false;
  bool info = false;
  bool version = false;
  std::vector<std::string_view> inputs;
};

void report(const std::string& message) {
  std::fprintf(stderr, "hebdate: %s\n", message.c_str());
}

bool usage_error(const std::string& message) {
  std::fprintf(stderr, "hebdate: %s (hebdate --help lists the options)\n", message.c_str());
  return false;
}

std::string quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// An argument that starts with a minus sign is an option unless it is "-"
// or a number ("-0.5", "-inf"), which are inputs.
bool is_input_argument(std::string_view argument) {
  if (argument.size() < 2 || argument[0] != '-') return true;
  double value = 0;
  std::string ignored;
  return parse_day_count(argument, value, ignored);
}

// Matches "-w N", "-wN", "--width N" and "--width=N"; `value` gets N.
enum class value_match { none, found, missing };
value_match match_value_option(int& index, int argc, char** argv, std::string_view short_name,
                               std::string_view long_name, std::string_view& value) {
  const std::string_view argument = argv[index];
  if (!short_name.empty() && argument.starts_with(short_name) && argument != short_name) {
    value = argument.substr(short_name.size());
    return value_match::found;
  }
  if (argument.starts_with(long_name) && argument.size() > long_name.size() &&
      argument[long_name.size()] == '=') {
    value = argument.substr(long_name.size() + 1);
    return value_match::found;
  }
  if (argument != short_name && argument != long_name) return value_match::none;
  if (index + 1 >= argc) return value_match::missing;
  value = argv[++index];
  return value_match::found;
}

bool parse_arguments(int argc, char** argv, options& o) {
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (options_ended || is_input_argument(argument)) {
      o.inputs.push_back(argument);
      continue;
    }
    if (argument == "--") {
      options_ended = true;
    } else if (argument == "-h" || argument == "--help") {
      o.help = true;
    } else if (argument == "--version") {
      o.version = true;
    } else if (argument == "--info") {
      o.info = true;
    } else if (argument == "--no-validate") {
      o.validate = false;
    } else if (argument == "--all-widths") {
      o.all_widths = true;
    } else if (argument == "--days") {
      o.kind = input_kind::day_counts;
    } else if (argument == "--hex") {
      o.hex = true;
    } else {
      std::string_view value;
      value_match match = match_value_option(i, argc, argv, "-w", "--width", value);
      if (match == value_match::found) {
        std::string problem;
        if (!parse_int32(value, o.width, problem)) {
          return usage_error("width " + quoted(value) + ": " + problem);
        }
        continue;
      }
      if (match == value_match::none) {
        match = match_value_option(i, argc, argv, "", "--encoding", value);
        if (match == value_match::found) {
          if (equal_ignoring_case(value, "utf-8") || equal_ignoring_case(value, "utf8")) {
            o.form = output_form::utf8;
          } else if (equal_ignoring_case(value, "windows-1255") ||
                     equal_ignoring_case(value, "cp1255")) {
            o.form = output_form::windows_1255;
          } else {
            return usage_error("encoding " + quoted(value) + ": not utf-8 or windows-1255");
          }
          continue;
        }
      }
      if (match == value_match::none) {
        match = match_value_option(i, argc, argv, "", "--module", value);
        if (match == value_match::found) {
          o.module_path = std::string(value);
          continue;
        }
      }
      if (match == value_match::missing) {
        return usage_error("option " + std::string(argument) + " needs a value");
      }
      return usage_error("unknown option " + std::string(argument));
    }
  }
  if (o.hex) o.form = output_form::hex;
  if (!o.validate && o.width < 1) {
    return usage_error("width " + std::to_string(o.width) +
                       ": without validation the module needs a width of at least 1");
  }
  if (!o.validate && o.width > largest_unvalidated_width) {
    return usage_error("width " + std::to_string(o.width) + ": without validation at most " +
                       std::to_string(largest_unvalidated_width));
  }
  return true;
}

// Asks the module for fields and writes them; counts the inputs that failed.
class session {
 public:
  session(const options& o, const host::loaded_module& module, field_writer& out)
      : options_(o), module_(module), out_(out) {
    const std::int32_t widest = o.width > hebdate_max_width ? o.width : hebdate_max_width;
    output_.resize(static_cast<std::size_t>(
        widest < largest_unvalidated_width ? widest : largest_unvalidated_width));
  }

  std::uint64_t failures() const { return failures_; }

  // One input; `line` is its line number on standard input, 0 for an argument.
  void run_input(std::string_view text, std::uint64_t line) {
    double value = 0;
    if (!parse_input(text, options_.kind, value, problem_)) {
      fail(line, quoted(text) + ": " + problem_);
      return;
    }
    if (!options_.all_widths) {
      std::string_view field;
      if (!format(text, line, value, options_.width, field)) return;
      out_.field(field);
      out_.text("\n");
      return;
    }
    if (tables_++ > 0) out_.text("\n");
    write_table_heading(text, value);
    for (std::int32_t width = 1; width <= hebdate_max_width; ++width) {
      std::string_view field;
      if (!format(text, line, value, width, field)) return;
      char number[8];
      std::snprintf(number, sizeof number, "%2d |", static_cast<int>(width));
      out_.text(number);
      out_.field(field);
      out_.text("|\n");
    }
  }

  // Every line of standard input, streamed.
  void run_standard_input() {
    line_reader reader(
        0, [](void* writer) { static_cast<field_writer*>(writer)->flush(); }, &out_);
    std::string_view line;
    std::uint64_t number = 0;
    for (;;) {
      const line_reader::result result = reader.next(line);
      if (result == line_reader::result::end) break;
      ++number;
      if (result == line_reader::result::too_long) {
        fail(number, "line too long");
        continue;
      }
      while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
      while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
      if (line.empty()) {
        fail(number, "empty line");
        continue;
      }
      run_input(line, number);
    }
    if (reader.failed()) {
      fail(0, std::string("cannot read standard input: ") + std::strerror(reader.error()));
    }
  }

 private:
  bool format(std::string_view text, std::uint64_t line, double value, std::int32_t width,
              std::string_view& field) {
    format_request request{};
    request.width = width;
    request.decimals = 0;
    request.value = &value;
    request.output = output_.data();
    request.output_length = -1;
    request.flags = options_.validate ? request_validate : 0;
    const std::uint32_t status = module_.format_value(request);
    if (status != status_done) {
      fail(line,
           std::string(text) + ": width " + std::to_string(width) + ": " + describe_status(status));
      return false;
    }
    if (request.output_length < 0 ||
        static_cast<std::size_t>(request.output_length) > output_.size()) {
      fail(line, std::string(text) + ": width " + std::to_string(width) +
                     ": the module gave an output length of " +
                     std::to_string(request.output_length));
      return false;
    }
    field = {output_.data(), static_cast<std::size_t>(request.output_length)};
    return true;
  }

  void write_table_heading(std::string_view text, double value) {
    char number[64];
    const auto written = std::to_chars(number, number + sizeof number, value);
    const std::string_view count(number, static_cast<std::size_t>(written.ptr - number));
    if (options_.kind == input_kind::dates) {
      out_.text(text);
      out_.text(", day count ");
    } else {
      out_.text("day count ");
    }
    out_.text(count);
    out_.text("\n");
  }

  void fail(std::uint64_t line, const std::string& message) {
    ++failures_;
    out_.flush();  // keeps the two streams in order when they are one
    if (line == 0) {
      report(message);
    } else {
      report("line " + std::to_string(line) + ": " + message);
    }
  }

  const options& options_;
  const host::loaded_module& module_;
  field_writer& out_;
  std::vector<char> output_;
  std::string problem_;
  std::uint64_t failures_ = 0;
  std::uint64_t tables_ = 0;
};

int run(int argc, char** argv) {
  options o;
  if (!parse_arguments(argc, argv, o)) return exit_usage;
  if (o.help) {
    std::fputs(usage_text, stdout);
    return exit_done;
  }
  if (o.version) std::printf("hebdate %s\n", QORVELIN_TOOL_VERSION);

  // The reference host's books (a lock and a set per request) are for tests.
  host::reference_host host;
  host.pool().keep_books(false);
  std::string path;
  std::string error;
  if (!locate_module(o.module_path, path, error)) {
    report(error);
    return exit_module;
  }
  const std::unique_ptr<host::loaded_module> module =
      host::loaded_module::open(path, host.context(), error);
  if (module == nullptr) {
    report(error);
    return exit_module;
  }
  if (o.version) {
    print_module_version(stdout, *module, path);
    return std::fflush(stdout) == 0 ? exit_done : exit_inputs_failed;
  }
  if (o.info) {
    print_module_info(stdout, *module, path);
    return std::fflush(stdout) == 0 ? exit_done : exit_inputs_failed;
  }

#if defined(_WIN32)
  if (o.form == output_form::utf8 && _isatty(_fileno(stdout))) SetConsoleOutputCP(CP_UTF8);
#endif
  field_writer out(stdout, o.form);
  if (!out.open(error)) {
    report(error);
    return exit_module;
  }
  session s(o, *module, out);
  if (o.inputs.empty()) o.inputs.push_back("today");
  for (const std::string_view input : o.inputs) {
    if (input == "-") {
      s.run_standard_input();
    } else {
      s.run_input(input, 0);
    }
  }
  if (!out.flush()) {
    report("cannot write standard output");
    return exit_inputs_failed;
  }
  return s.failures() == 0 ? exit_done : exit_inputs_failed;
}

}  // namespace
}  // namespace qorvelin::tools

int main(int argc, char** argv) {
#if defined(_WIN32)
  // Fields are bytes: no line-end translation either way.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
#endif
  return qorvelin::tools::run(argc, argv);
}
