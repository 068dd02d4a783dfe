#include "tools/showing/field_output.hpp"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "tools/program/module_report.hpp"
#include "tools/reading/date_reading.hpp"
#include "tools/reading/gregorian_reading.hpp"
#include "tools/reading/hebrew_reading.hpp"
#include "tools/text/quoting.hpp"

namespace qorvelin::tools {

namespace {
// An argument that names a file was most likely meant as one: the refusal
// says how to read it. Out of the way of the inputs that are read.
[[gnu::cold, gnu::noinline]] void add_file_hint(std::string_view text, std::string& problem) {
  std::error_code error;
  if (std::filesystem::is_regular_file(std::u8string(text.begin(), text.end()), error)) {
    problem += "; to read the dates in the file, use -f " + quoted(text, '\'');
  }
}
}  // namespace

void report(std::string_view message, output_form form) {
  const std::string text =
      form == output_form::windows_1255 ? message_in_windows_1255(message) : std::string(message);
  std::fprintf(stderr, "hebdate: %s\n", text.c_str());
}

field_output::field_output(const options& o, const host::loaded_module& module, field_writer& out,
                           date_template* format)
    : options_(o), module_(module), out_(out), template_(format) {
  const std::int32_t widest = o.width > hebdate_max_width ? o.width : hebdate_max_width;
  buffer_.resize(static_cast<std::size_t>(
      widest < largest_unvalidated_width ? widest : largest_unvalidated_width));
}

reading_outcome field_output::read_input(std::string_view text, std::uint64_t line) {
  read_date(text, options_, reading_);
  if (reading_.outcome == reading_outcome::refused) {
    if (line == 0) add_file_hint(text, reading_.problem);
    fail(line, reading_.problem);
  }
  if (!reading_.hint.empty()) note(line, reading_.hint);
  return reading_.outcome;
}

bool field_output::write_input(std::string_view text, std::uint64_t line) {
  switch (read_input(text, line)) {
    case reading_outcome::read:
      return write_value(text, line);
    case reading_outcome::empty:
      fail(line, empty_input_message(text));
      return false;
    case reading_outcome::refused:
      break;
  }
  return false;
}

bool field_output::field_of_input(std::string_view text, std::uint64_t line,
                                  std::string_view& field) {
  field = {};
  const reading_outcome outcome = read_input(text, line);
  if (outcome == reading_outcome::empty) return true;  // an empty cell stays empty
  if (outcome == reading_outcome::refused || !field_of_reading(text, line, field)) return false;
  if (!reading_.shown) note_asterisks(text, line);
  return true;
}

bool field_output::field_of_reading(std::string_view text, std::uint64_t line,
                                    std::string_view& field) {
  if (template_ == nullptr) return format(text, line, reading_.value, options_.width, field);
  if (!fill_template(text, line)) return false;
  field = templated_;
  return true;
}

bool field_output::fill_template(std::string_view text, std::uint64_t line) {
  hebrew_date date{};
  if (!hebrew_date_of_reading(reading_, date)) {
    fail(line, quoted(text) + ": " + outside_range_text());
    return false;
  }
  // The instant only for a template that shows it: a plain date's asks the
  // local zone.
  local_instant instant;
  if (template_->shows_time() && !local_instant_of(reading_, instant, problem_)) {
    fail(line, quoted(text) + ": " + problem_);
    return false;
  }
  if (!template_->write(date, reading_.day, instant, templated_, problem_)) {
    fail(line, quoted(text) + ": " + problem_);
    return false;
  }
  return true;
}

bool field_output::write_value(std::string_view text, std::uint64_t line) {
  if (!options_.all_widths) {
    std::string_view field;
    if (!field_of_reading(text, line, field)) return false;
    if (template_ == nullptr && options_.kind == input_kind::hebrew_dates) {
      write_gregorian(" ");
    }
    out_.field(field);
    out_.text("\n");
  } else {
    if (tables_++ > 0) out_.text("\n");
    write_table_heading(text);
    for (std::int32_t width = 1; width <= hebdate_max_width; ++width) {
      std::string_view field;
      if (!format(text, line, reading_.value, width, field)) return false;
      char number[8];
      std::snprintf(number, sizeof number, "%2d |", static_cast<int>(width));
      if (options_.form != output_form::hex) out_.text("\xFD");  // left to right, as the view
      out_.text(number);
      out_.field(field);
      out_.text("|\n");
    }
  }
  if (!reading_.shown) note_asterisks(text, line);
  return true;
}

void field_output::note_asterisks(std::string_view text, std::uint64_t line) {
  fail(line, quoted(text) + ": " + outside_range_text() + ", so the field is asterisks");
}

void field_output::report_format_failure(std::string_view text, std::uint64_t line,
                                         std::int32_t width, std::uint32_t status,
                                         std::int32_t output_length) {
  if (status != status_done) {
    fail(line, quoted(text) + ": width " + std::to_string(width) + ": " + describe_status(status));
  } else {
    fail(line, quoted(text) + ": width " + std::to_string(width) +
                   ": the module gave an output length of " + std::to_string(output_length));
  }
}

// "2025-04-13 23844" and `after`, for a Hebrew input.
void field_output::write_gregorian(std::string_view after) {
  out_.text(iso_date_of_host_day(reading_.day));
  char number[24];
  const auto written = std::to_chars(number, number + sizeof number, reading_.day);
  out_.text(" ");
  out_.text({number, static_cast<std::size_t>(written.ptr - number)});
  out_.text(after);
}

// "2020-09-19, day count 22177"; for a Hebrew input, which may not be
// ASCII, the date it names: "15 Nisan 5785, 2025-04-13, day count 23844".
void field_output::write_table_heading(std::string_view text) {
  char number[64];
  if (options_.kind == input_kind::day_counts) {
    const auto written = std::to_chars(number, number + sizeof number, reading_.value);
    out_.text("day count ");
    out_.text({number, static_cast<std::size_t>(written.ptr - number)});
    out_.text("\n");
    return;
  }
  if (reading_.hebrew_read) {
    const hebrew_date& date = reading_.hebrew;
    out_.text(std::to_string(date.day) + " " + latin_month_name(date.month) + " " +
              std::to_string(date.year) + ", " + iso_date_of_host_day(reading_.day));
  } else {
    out_.text(text);
  }
  const auto written = std::to_chars(number, number + sizeof number, reading_.day);
  out_.text(", day count ");
  out_.text({number, static_cast<std::size_t>(written.ptr - number)});
  out_.text("\n");
}

void field_output::fail(std::uint64_t line, const std::string& message) {
  ++failures_;
  note(line, message);
}

void field_output::note(std::uint64_t line, const std::string& message) {
  out_.flush();  // keeps the two streams in order when they are one
  report(line == 0 ? message : "line " + std::to_string(line) + ": " + message, options_.form);
}

}  // namespace qorvelin::tools
