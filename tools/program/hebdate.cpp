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
#include <vector>

#include <fcntl.h>
#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include "host/module_loader.hpp"
#include "host/reference_host.hpp"
#include "render/format_request.hpp"
#include "tools/program/command_line.hpp"
#include "tools/program/console.hpp"
#include "tools/program/line_filter.hpp"
#include "tools/program/module_location.hpp"
#include "tools/program/module_report.hpp"
#include "tools/reading/date_reading.hpp"
#include "tools/reading/gregorian_reading.hpp"
#include "tools/showing/date_template.hpp"
#include "tools/showing/field_output.hpp"
#include "tools/showing/month_page.hpp"
#include "tools/showing/month_view.hpp"
#include "tools/text/output_writer.hpp"
#include "tools/text/quoting.hpp"
#include "tools/text/visual_lines.hpp"

#ifndef QORVELIN_TOOL_VERSION
#define QORVELIN_TOOL_VERSION "unknown"
#endif

namespace qorvelin::tools {
namespace {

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

// What --month, -3 or --year asks for, read before the module is loaded:
// a text that names no month or year is a usage error, as every bad option
// value is.
struct month_asked {
  host_day today = 0;
  month_request request;
  bool shown = false;
  std::string problem;  // when not shown
};

bool read_month_asked(const options& o, month_asked& asked) {
  asked.today = local_today();
  asked.shown = read_month_request(o, asked.today, asked.request, asked.problem);
  return asked.shown || asked.request.refusal != month_refusal::not_a_month ||
         usage_error(asked.problem);
}

// --month, -3 or --year: the grids of Gregorian or, with --hebrew, Hebrew
// months, as many a row as the terminal's width holds, or (--html) a page.
void write_month(field_output& out, console& terminal, const month_asked& asked, bool visual) {
  const options& o = out.settings();
  if (!asked.shown) {  // none of its days shown
    out.fail(0, asked.problem);
    return;
  }
  const month_request& request = asked.request;
  if (!request.hint.empty()) out.note(0, request.hint);
  for (const std::string& message : request.left_out) out.fail(0, message);
  month_control control;
  control.hebrew_months = o.kind == input_kind::hebrew_dates;
  control.monday_first = o.monday_first;
  control.layout = o.year_view      ? month_layout::year
                   : o.three_months ? month_layout::three
                                    : month_layout::one;
  control.width = terminal.width();
  control.columns = o.columns;
  control.visual = visual;
  if (o.html) {
    // A page is not a terminal: today is marked but for --color=never.
    if (o.color != color_when::never) control.marked_day = asked.today;
    out.writer().field(month_page_html(request, control));
    return;
  }
  if (terminal.marks_today(o.color)) control.marked_day = asked.today;
  out.writer().field(month_view_text(request, control));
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
int run(int argc, char** argv, console& terminal) {
  options o;
  if (!parse_arguments(argc, argv, o)) return exit_usage;
  if (o.help) {
    // A text longer than stdio's buffer meets a full disk inside fputs: the
    // reason is kept from there, as fflush has nothing left to fail on.
    const int error = std::fputs(usage_text, stdout) == EOF ? errno : 0;
    return finish_output(exit_done, error);
  }
  month_asked asked;
  if (o.month_view && !read_month_asked(o, asked)) return exit_usage;
  if (o.version) std::printf("hebdate %s\n", QORVELIN_TOOL_VERSION);

  // The reference host's books (a lock and a set per request) are for tests.
  host::reference_host host;
  host.pool().keep_books(false);
  std::filesystem::path path;
  std::string error;
  if (!locate_module(o.module_path, path, error) || !module_file_usable(path, error)) {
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

  if (o.form == output_form::utf8) terminal.show_utf8();
  date_template format;
  if (!o.format.empty()) {
    const template_marks marks = o.hebrew_marks ? template_marks::hebrew : template_marks::ascii;
    if (!format.compile(o.format.substr(1), marks, error) ||
        (o.form != output_form::utf8 && !format.fits_windows_1255(error))) {
      usage_error(error);
      return exit_usage;
    }
  }
  // The bytes of --hex, --info and --field are data, which keep their order;
  // the month view orders each cell in its place itself. The reordering
  // outlives the writer that uses it.
  const bool visual =
      o.form != output_form::hex && o.field == 0 && !o.html && terminal.shows_visual(o.order);
  visual_lines reordered(o.form == output_form::windows_1255);
  output_writer writer(stdout, o.form);
  field_output out(o, *module, writer, o.format.empty() ? nullptr : &format);
  if (o.month_view) {
    write_month(out, terminal, asked, visual);
  } else {
    if (visual) writer.reorder_lines(&reordered);
    if (!o.input_file.empty()) convert_file(out, o.input_file);
    for (const std::string& input : o.inputs) {
      if (writer.failed()) break;
      if (!o.date_option && names_standard_input(input)) {
        convert_standard_input(out);
      } else {
        out.write_input(input, 0);
      }
    }
  }
  writer.flush();
  return finish_output(out.failures() == 0 ? exit_done : exit_inputs_failed, writer.error());
}

}  // namespace
}  // namespace qorvelin::tools

int main(int argc, char** argv) {
  // The console as it was, on every return from run().
  qorvelin::tools::console terminal(argc, argv);
  return qorvelin::tools::run(argc, argv, terminal);
}
