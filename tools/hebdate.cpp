// hebdate: writes dates in the HEBDATE format for a person. It loads the
// built module through the operating system's loader into the reference
// host, exactly as a host does, and asks the module's format routine for
// every input.
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// after windows.h
#include <shellapi.h>
#endif

#include "host/module_loader.hpp"
#include "host/reference_host.hpp"
#include "render/format_request.hpp"
#include "tools/command_line.hpp"
#include "tools/field_writer.hpp"
#include "tools/hebrew_input.hpp"
#include "tools/inputs.hpp"
#include "tools/line_reader.hpp"
#include "tools/module_location.hpp"
#include "tools/module_report.hpp"
#include "tools/month_view.hpp"
#include "tools/quoting.hpp"

#ifndef QORVELIN_TOOL_VERSION
#define QORVELIN_TOOL_VERSION "unknown"
#endif

namespace qorvelin::tools {
namespace {

constexpr int exit_done = 0;
constexpr int exit_inputs_failed = 1;
constexpr int exit_usage = 2;
constexpr int exit_module = 3;

// The values the format shows: a finite day count from 1 January 1582 up to,
// not including, the day after 29 Tishri 23761.
constexpr double first_shown_count = -138061;
constexpr double end_of_shown_counts = 6589336;
const std::string range_text =
    "outside the dates the format shows, 1 January 1582 to 29 Tishri 23761 (day counts "
    "-138061 to 6589335)";

bool shown_by_format(double value) {
  return value >= first_shown_count && value < end_of_shown_counts;  // false for nan
}

void report(const std::string& message) {
  std::fprintf(stderr, "hebdate: %s\n", message.c_str());
}

// Standard output flushed and closed, and any failure said with the system's
// reason; exit_inputs_failed then, `status` otherwise.
int finish_output(int status, int earlier_error) {
  int error = earlier_error;
  if (std::fflush(stdout) != 0 && error == 0) error = errno;
  if (std::ferror(stdout) && error == 0) error = EIO;
  if (std::fclose(stdout) != 0 && error == 0) error = errno;
  if (error == 0) return status;
  report(std::string("write error: ") + std::strerror(error));
  return exit_inputs_failed;
}

// The input as a host day count; "today", "yesterday" and "tomorrow" in
// every kind.
bool parse_input(std::string_view text, const options& o, double& value, std::string& problem) {
  std::int64_t count = 0;
  if (text.empty()) {
    problem = "empty input";
    return false;
  }
  if (!parse_relative_day(text, count)) {
    switch (o.kind) {
      case input_kind::day_counts:
        return parse_day_count(text, value, problem);
      case input_kind::dates:
        if (!parse_gregorian_date(text, count, problem)) return false;
        break;
      case input_kind::hebrew_dates:
        if (!parse_hebrew_date(text, o.millennium, count, problem)) return false;
        break;
    }
  }
  value = static_cast<double>(count);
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
    if (!parse_input(text, options_, value, problem_)) {
      fail(line, quoted(text) + ": " + problem_);
      return;
    }
    run_value(text, line, value);
  }

  // Every line of standard input, streamed.
  void run_standard_input() {
    line_reader reader(
        0, [](void* writer) { static_cast<field_writer*>(writer)->flush(); }, &out_);
    const bool plain_counts = options_.kind == input_kind::day_counts && !options_.all_widths;
    std::string_view line;
    std::uint64_t number = 0;
    while (!out_.failed()) {
      if (plain_counts) number += run_plain_day_counts(reader, number);
      if (out_.failed()) break;
      const line_reader::result result = reader.next(line);
      if (result == line_reader::result::end) break;
      ++number;
      if (result == line_reader::result::too_long) {
        fail(number, "line too long");
        continue;
      }
      line = trimmed(line);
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

  // --month: the grid of a Gregorian month, or with --hebrew of a Hebrew one.
  void run_month(std::string_view text) {
    std::int64_t first = 0, last = 0;
    const bool found = options_.kind == input_kind::hebrew_dates
                           ? hebrew_month_span(text, first, last)
                           : gregorian_month_span(text, first, last);
    if (!found) {
      fail(0, quoted(text) + ": " + problem_);
      return;
    }
    if (!shown_by_format(static_cast<double>(first)) ||
        !shown_by_format(static_cast<double>(last))) {
      fail(0, quoted(text) + ": " + range_text);
      return;
    }
    const auto field_of = [&](std::int64_t count, std::string& field) {
      std::string_view bytes;
      if (!format(text, 0, static_cast<double>(count), hebdate_max_width, bytes)) return false;
      field.assign(bytes);
      return true;
    };
    std::string grid;
    if (!month_view_text(first, last, options_.kind == input_kind::hebrew_dates, field_of, grid,
                         problem_)) {
      fail(0, quoted(text) + ": " + problem_);
      return;
    }
    out_.field(grid);
  }

 private:
  // The lines that follow `line` in the reader's buffer while each is a plain
  // whole day count, the usual input, read in place: no line search, trim or
  // general parse, and the module writes each field straight into the
  // output. What run_value does for one width. The number of lines taken.
  std::uint64_t run_plain_day_counts(line_reader& reader, std::uint64_t line) {
    const std::string_view buffered = reader.buffered();
    std::string_view rest = buffered;
    std::uint64_t taken = 0;
    double value = 0;
    while (!out_.failed()) {
      const std::size_t length = plain_day_count_line(rest, value);
      if (length == 0) break;
      const std::string_view text = rest.substr(0, length - 1);
      rest.remove_prefix(length);
      ++taken;
      std::string_view field;
      if (!format(text, line + taken, value, options_.width, field, out_.line_room(output_.size())))
        continue;
      out_.line_written(field.size());
      if (!shown_by_format(value)) note_asterisks(text, line + taken);
    }
    reader.skip(buffered.size() - rest.size());
    return taken;
  }

  void note_asterisks(std::string_view text, std::uint64_t line) {
    fail(line, quoted(text) + ": " + range_text + ", so the field is asterisks");
  }

  // The field, or the table of fields, of an input read as `value`.
  void run_value(std::string_view text, std::uint64_t line, double value) {
    if (!options_.all_widths) {
      std::string_view field;
      if (!format(text, line, value, options_.width, field)) return;
      if (options_.kind == input_kind::hebrew_dates) write_gregorian(value, " ");
      out_.field(field);
      out_.text("\n");
    } else {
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
    if (!shown_by_format(value)) note_asterisks(text, line);
  }

  // YYYY-MM: the first and last day of a Gregorian month.
  bool gregorian_month_span(std::string_view text, std::int64_t& first, std::int64_t& last) {
    std::int64_t count = 0;
    const std::string day_one = std::string(text) + "-01";
    if (!parse_gregorian_date(day_one, count, problem_)) {
      problem_ = problem_.starts_with("no month") ? problem_ : "not a month of the form YYYY-MM";
      return false;
    }
    const std::chrono::year_month_day date(host_epoch + std::chrono::days(count));
    first = count;
    last =
        count + static_cast<unsigned>((date.year() / date.month() / std::chrono::last).day()) - 1;
    return true;
  }

  // YEAR-MM with a month code, or a month and year in words: its days.
  bool hebrew_month_span(std::string_view text, std::int64_t& first, std::int64_t& last) {
    hebrew_date_text date;
    if (!parse_hebrew_month(text, options_.millennium, date, problem_)) return false;
    date.day = 1;
    day_number number = 0;
    if (!resolve_hebrew_date(date, number, problem_)) return false;
    first = std::int64_t{number} - day_number_of_host_day_zero;
    last = first + hebrew_month_length(date.year, date.month) - 1;
    return true;
  }

  // The module's field of `value` at `width`, written at `to` (room for
  // output_.size() bytes; the session's own buffer by default).
  bool format(std::string_view text, std::uint64_t line, double value, std::int32_t width,
              std::string_view& field, char* to = nullptr) {
    if (to == nullptr) to = output_.data();
    format_request request{};
    request.width = width;
    request.decimals = 0;
    request.value = &value;
    request.output = to;
    request.output_length = -1;
    request.flags = options_.validate ? request_validate : 0;
    const std::uint32_t status = module_.format_value(request);
    if (status != status_done ||
        static_cast<std::uint32_t>(request.output_length) > output_.size()) {  // or below 0
      report_format_failure(text, line, width, status, request.output_length);
      return false;
    }
    field = {to, static_cast<std::size_t>(request.output_length)};
    return true;
  }

  // Kept out of format(), which runs for every field: inlined there, these
  // messages gave it a large frame, some 45 instructions a field.
  [[gnu::noinline]] void report_format_failure(std::string_view text, std::uint64_t line,
                                               std::int32_t width, std::uint32_t status,
                                               std::int32_t output_length) {
    if (status != status_done) {
      fail(line,
           quoted(text) + ": width " + std::to_string(width) + ": " + describe_status(status));
    } else {
      fail(line, quoted(text) + ": width " + std::to_string(width) +
                     ": the module gave an output length of " + std::to_string(output_length));
    }
  }

  // "2025-04-13 23844" and `after`, for a Hebrew input.
  void write_gregorian(double value, std::string_view after) {
    const auto count = static_cast<std::int64_t>(value);
    out_.text(iso_date_of_host_day(count));
    char number[24];
    const auto written = std::to_chars(number, number + sizeof number, count);
    out_.text(" ");
    out_.text({number, static_cast<std::size_t>(written.ptr - number)});
    out_.text(after);
  }

  // "2020-09-19, day count 22177"; for a Hebrew input, which may not be
  // ASCII, the date it names: "15 Nisan 5785, 2025-04-13, day count 23844".
  void write_table_heading(std::string_view text, double value) {
    char number[64];
    if (options_.kind == input_kind::day_counts) {
      const auto written = std::to_chars(number, number + sizeof number, value);
      out_.text("day count ");
      out_.text({number, static_cast<std::size_t>(written.ptr - number)});
      out_.text("\n");
      return;
    }
    const auto count = static_cast<std::int64_t>(value);
    if (options_.kind == input_kind::hebrew_dates) {
      hebrew_date date{};
      hebrew_date_from_day_number(static_cast<day_number>(count + day_number_of_host_day_zero),
                                  date);
      out_.text(std::to_string(date.day) + " " + latin_month_name(date.month) + " " +
                std::to_string(date.year) + ", " + iso_date_of_host_day(count));
    } else {
      out_.text(text);
    }
    const auto written = std::to_chars(number, number + sizeof number, count);
    out_.text(", day count ");
    out_.text({number, static_cast<std::size_t>(written.ptr - number)});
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
    std::fputs(usage_text, stdout);
    return finish_output(exit_done, 0);
  }
  if (o.version) std::printf("hebdate %s\n", QORVELIN_TOOL_VERSION);

  // The reference host's books (a lock and a set per request) are for tests.
  host::reference_host host;
  host.pool().keep_books(false);
  std::filesystem::path path;
  std::string error;
  if (!locate_module(o.module_path, path, error)) {
    report(error);
    finish_output(exit_module, 0);
    return exit_module;
  }
  const std::unique_ptr<host::loaded_module> module =
      host::loaded_module::open(path, host.context(), error);
  if (module == nullptr) {
    report(error);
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
  if (o.form == output_form::utf8 && _isatty(_fileno(stdout))) SetConsoleOutputCP(CP_UTF8);
#endif
  field_writer out(stdout, o.form);
  if (!out.open(error)) {
    report(error);
    return exit_module;
  }
  session s(o, *module, out);
  if (o.month_view) {
    s.run_month(o.month);
  } else {
    if (o.inputs.empty()) o.inputs.emplace_back("today");
    for (const std::string& input : o.inputs) {
      if (out.failed()) break;
      if (input == "-") {
        s.run_standard_input();
      } else {
        s.run_input(input, 0);
      }
    }
  }
  out.flush();
  return finish_output(s.failures() == 0 ? exit_done : exit_inputs_failed, out.error());
}

}  // namespace
}  // namespace qorvelin::tools

int main(int argc, char** argv) {
#if defined(_WIN32)
  // Fields are bytes: no line-end translation either way.
  _setmode(_fileno(stdout), _O_BINARY);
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
#endif
  return qorvelin::tools::run(argc, argv);
}
