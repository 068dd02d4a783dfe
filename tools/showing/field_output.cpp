#include "tools/showing/field_output.hpp"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "tools/program/module_report.hpp"
#include "tools/reading/date_reading.hpp"
#include "tools/reading/gregorian_reading.hpp"
#include "tools/reading/hebrew_reading.hpp"
#include "tools/text/quoting.hpp"
#include "tools/text/text_constants.hpp"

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

// The blanks that right-justify a field, read eight bytes at a time: their
// count changes from date to date, and a loop's exit on the first letter is
// mispredicted on most lines.
//   plain: while (blanks < field.size() && field[blanks] == ' ') ++blanks;
//   (scripts/stdin_speed.py: csv)
std::size_t leading_blanks(std::string_view field) {
  static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
  constexpr std::uint64_t eight_blanks = 0x2020202020202020;
  std::size_t blanks = 0;
  for (; field.size() - blanks >= sizeof eight_blanks; blanks += sizeof eight_blanks) {
    std::uint64_t word = 0;
    std::memcpy(&word, field.data() + blanks, sizeof word);
    // Byte i of the field is bits 8i to 8i + 7 of the word.
    if (const std::uint64_t differs = word ^ eight_blanks; differs != 0) {
      return blanks + static_cast<std::size_t>(std::countr_zero(differs)) / 8;
    }
  }
  while (blanks < field.size() && field[blanks] == ' ') ++blanks;
  return blanks;
}

// Messages in the output's encoding; --hex writes them in UTF-8.
output_form message_form(output_form form) {
  return form == output_form::hex ? output_form::utf8 : form;
}

void add_message(output_writer& to, std::string_view message) {
  to.ascii("hebdate: ");
  to.utf8(message);
  to.ascii("\n");
}

}  // namespace

void report(std::string_view message, output_form form) {
  output_writer errors(stderr, message_form(form));
  add_message(errors, message);
  errors.flush();
}

field_output::field_output(const options& o, const host::loaded_module& module, output_writer& out,
                           date_template* format)
    : options_(o),
      module_(module),
      out_(out),
      messages_(stderr, message_form(o.form)),
      one_file_(same_file(stdout, stderr)),
      template_(format) {
  const std::int32_t widest = o.width > hebdate_max_width ? o.width : hebdate_max_width;
  buffer_.resize(static_cast<std::size_t>(
      widest < largest_unvalidated_width ? widest : largest_unvalidated_width));
  out_.flush_with(&messages_);
}

field_output::~field_output() {
  out_.flush_with(nullptr);
  messages_.flush();
}

reading_outcome field_output::read_input(std::string_view text, std::uint64_t line) {
  read_date(text, options_, reading_);
  if (reading_.outcome == reading_outcome::refused) {
    if (line == 0) add_file_hint(text, reading_.problem);
    fail(line, reading_.problem);
  }
  // An argument's hint each time; a stream's once, at its first line that
  // reads as a Hebrew date: on every line it would cost the filter a message
  // a line, and bury the other messages.
  if (reading_.hinted) {
    if (line != 0) ++hinted_lines_;
    if (line == 0 || !stream_hinted_) {
      const std::string hint = hint_message(text);
      if (!hint.empty()) note(line, hint);
      stream_hinted_ = line != 0 && !hint.empty();
    }
  }
  return reading_.outcome;
}

void field_output::end_of_stream() {
  if (stream_hinted_ && hinted_lines_ > 1) {
    note(0, std::to_string(hinted_lines_) +
                " lines were dates of the Gregorian years 4001 to 9999, where Hebrew dates typed "
                "without --hebrew land; the first that reads as one is named before");
  }
  hinted_lines_ = 0;
  stream_hinted_ = false;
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
                                  std::span<const text_run>& runs) {
  runs = {};
  const reading_outcome outcome = read_input(text, line);
  if (outcome == reading_outcome::empty) return true;  // an empty cell stays empty
  if (outcome == reading_outcome::refused || !field_of_reading(text, line, runs)) return false;
  if (!reading_.shown) note_asterisks(text, line);
  return true;
}

void field_output::write_delimited_field(std::string_view text, std::string_view as_it_came,
                                         std::uint64_t line) {
  std::span<const text_run> runs;
  if (!field_of_input(text, line, runs)) {
    runs = {};
  } else if (reading_.outcome == reading_outcome::empty) {
    // An appended column's cell is no text at all, whose data may be null.
    if (!as_it_came.empty()) out_.input(as_it_came);
    return;
  } else if (template_ == nullptr && !options_.width_given) {
    // A cell holds the date alone; the padding to a width is for columns of
    // fixed width, which -w asks for.
    const std::string_view field = runs_[0].bytes;
    out_.delimited_padded_field(field, leading_blanks(field), options_.delimiter);
    return;
  }
  out_.delimited_field(runs, options_.delimiter);
}

bool field_output::field_of_reading(std::string_view text, std::uint64_t line,
                                    std::span<const text_run>& runs) {
  if (template_ == nullptr) {
    std::string_view field;
    if (!format(text, line, reading_.value, options_.width, field)) return false;
    runs_.assign(1, {text_kind::windows_1255, field});
  } else if (!fill_template(text, line)) {
    return false;
  }
  runs = runs_;
  return true;
}

// The instant only for a template that shows it: a plain date's asks the
// local zone.
bool field_output::write_timed_template(const hebrew_date& date) {
  local_instant instant;
  return local_instant_of(reading_, instant, problem_) &&
         template_->write(date, reading_.day, instant, runs_, problem_);
}

bool field_output::fill_template(std::string_view text, std::uint64_t line) {
  hebrew_date date{};
  if (!hebrew_date_of_reading(reading_, date)) {
    fail(line, quoted(text) + ": " + outside_range_text());
    return false;
  }
  if (template_->shows_time() ? !write_timed_template(date)
                              : !template_->write(date, reading_.day, runs_, problem_)) {
    fail(line, quoted(text) + ": " + problem_);
    return false;
  }
  return true;
}

bool field_output::write_value(std::string_view text, std::uint64_t line) {
  const double value = reading_.value;
  if (!options_.all_widths && template_ == nullptr && options_.kind != input_kind::hebrew_dates) {
    // The module's field written straight into the output, as most lines are.
    std::string_view field;
    if (!format(text, line, value, options_.width, field, out_.line_room(field_room()))) {
      return false;
    }
    out_.line_written(field.size());
  } else if (!options_.all_widths) {
    std::span<const text_run> runs;
    if (!field_of_reading(text, line, runs)) return false;
    if (template_ == nullptr && options_.kind == input_kind::hebrew_dates) write_gregorian(" ");
    out_.field(runs);
    out_.ascii("\n");
  } else {
    if (tables_++ > 0) out_.ascii("\n");
    write_table_heading();
    for (std::int32_t width = 1; width <= hebdate_max_width; ++width) {
      std::string_view field;
      if (!format(text, line, value, width, field)) return false;
      // Left to right, as the month view; --hex writes its bytes alone.
      if (options_.form != output_form::hex) out_.windows_1255({&left_to_right_mark, 1});
      if (width < 10) out_.ascii(" ");
      write_number(width);
      out_.ascii(" |");
      out_.field(field);
      out_.ascii("|\n");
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

template <typename number>
void field_output::write_number(number value) {
  char digits[64];
  const auto written = std::to_chars(digits, digits + sizeof digits, value);
  out_.ascii({digits, static_cast<std::size_t>(written.ptr - digits)});
}

// "2025-04-13 23844" and `after`, for a Hebrew input.
void field_output::write_gregorian(std::string_view after) {
  out_.ascii(iso_date_of_host_day(reading_.day));
  out_.ascii(" ");
  write_number(reading_.day);
  out_.ascii(after);
}

// The date read, never the word typed ("today", "2020/9/19"): "2020-09-19,
// day count 22177"; for a Hebrew input the Hebrew date first, in Latin
// letters: "15 Nisan 5785, 2025-04-13, day count 23844".
void field_output::write_table_heading() {
  if (options_.kind == input_kind::day_counts) {
    out_.ascii("day count ");
    write_number(reading_.value);
    out_.ascii("\n");
    return;
  }
  if (reading_.hebrew_read) {
    const hebrew_date& date = reading_.hebrew;
    out_.ascii(std::to_string(date.day) + " " + latin_month_name(date.month) + " " +
               std::to_string(date.year) + ", ");
  }
  out_.ascii(iso_date_of_host_day(reading_.day));
  out_.ascii(", day count ");
  write_number(reading_.day);
  out_.ascii("\n");
}

void field_output::fail(std::uint64_t line, const std::string& message) {
  ++failures_;
  note(line, message);
}

void field_output::note(std::uint64_t line, const std::string& message) {
  // An argument's message at once, after the output before it; the filter's
  // go out with its output, but where the two streams are one file.
  const bool at_once = one_file_ || line == 0;
  if (at_once) out_.flush();
  add_message(messages_, line == 0 ? message : "line " + std::to_string(line) + ": " + message);
  if (at_once) messages_.flush();
}

}  // namespace qorvelin::tools
