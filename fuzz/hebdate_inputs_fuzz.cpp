// libFuzzer target: every reader of what a person types into hebdate, and
// the quoting of what is echoed back. Besides crashes it checks:
//   - every message quotes the input: it holds no control byte and, unless
//     built with QORVELIN_FUZZ_BIDI_CHECK=0, no bidirectional control, and is
//     valid UTF-8 (each reader's problem text and quoted() itself);
//   - quoted() loses nothing: undoing its escapes gives the input back;
//   - a Gregorian date that parses names the same day in its ISO form again;
//   - a day count read the short way is the number from_chars reads;
//   - a Hebrew date that parses gives a day whose conversion back names the
//     same year, month and day (and weekday, when one is written), and its
//     Windows-1255 and UTF-8 spellings read alike.
//
// Input: byte 0 chooses the reader, byte 1 the millennium of a year written
// without its thousands (1 + byte % 24), the rest is the text.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "calendar/hebrew_date.hpp"
#include "tools/hebrew_input.hpp"
#include "tools/inputs.hpp"
#include "tools/quoting.hpp"

#ifndef QORVELIN_FUZZ_BIDI_CHECK
#define QORVELIN_FUZZ_BIDI_CHECK 1
#endif

namespace {

// --- the program's readers: every call into tools/ is in this section -------
// A reader the program gains (a template, a field list) joins here, with its
// own reader byte below.

namespace reader {
namespace t = qorvelin::tools;

// Year, month code, day and weekday (0 when not written), as a text names them.
using hebrew_fields = t::hebrew_date_text;

bool gregorian(std::string_view text, std::int64_t& count, std::string& problem) {
  return t::parse_gregorian_date(text, count, problem);
}
std::string iso_date(std::int64_t count) {
  return t::iso_date_of_host_day(count);
}
bool day_count(std::string_view text, double& value, std::string& problem) {
  return t::parse_day_count(text, value, problem);
}
std::size_t plain_count_line(std::string_view bytes, double& value) {
  return t::plain_day_count_line(bytes, value);
}
bool option_number(std::string_view text, std::int32_t& value, std::string& problem) {
  return t::parse_int32(text, value, problem);
}
// What the text names, before the calendar is asked about it.
bool hebrew_text(std::string_view text, std::int32_t millennium, hebrew_fields& out,
                 std::string& problem) {
  return t::parse_hebrew_date_text(text, millennium, out, problem);
}
bool hebrew_date(std::string_view text, std::int32_t millennium, std::int64_t& count,
                 std::string& problem) {
  return t::parse_hebrew_date(text, millennium, count, problem);
}
bool hebrew_month(std::string_view text, std::int32_t millennium, hebrew_fields& out,
                  std::string& problem) {
  return t::parse_hebrew_month(text, millennium, out, problem);
}
// The day number of the named date, when the calendar has one.
bool resolve(const hebrew_fields& named, std::int64_t& number, std::string& problem) {
  qorvelin::day_number day = 0;
  if (!t::resolve_hebrew_date(named, day, problem)) return false;
  number = day;
  return true;
}
std::string quoted(std::string_view text) {
  return t::quoted(text);
}
constexpr std::int64_t day_number_of_host_day_zero = t::day_number_of_host_day_zero;
}  // namespace reader

// --- checks -----------------------------------------------------------------

[[noreturn]] void fault(const char* what, std::string_view text) {
  std::fprintf(stderr, "hebdate input fault: %s\n  input:", what);
  for (const char c : text) std::fprintf(stderr, " %02X", static_cast<unsigned char>(c));
  std::fprintf(stderr, "\n");
  std::abort();
}
void check(bool ok, const char* what, std::string_view text) {
  if (!ok) fault(what, text);
}

// The code point of the UTF-8 sequence at the start of `text` and its
// length, or length 0 when none starts there.
struct code_point {
  char32_t value;
  std::size_t length;
};
code_point decode_utf8(std::string_view text) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = b(0);
  if (lead < 0x80) return {lead, 1};
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || text.size() < length) return {0, 0};
  char32_t value = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((b(i) & 0xC0) != 0x80) return {0, 0};
    value = value << 6 | (b(i) & 0x3F);
  }
  constexpr char32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < smallest[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
    return {0, 0};
  return {value, length};
}

bool bidi_control(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

// A message a terminal shows as it stands: valid UTF-8 without C0 or C1
// controls, DEL or bidirectional controls.
void check_message(std::string_view message, std::string_view input) {
  while (!message.empty()) {
    const code_point c = decode_utf8(message);
    check(c.length != 0, "a message is not valid UTF-8", input);
    check(c.value >= 0x20 && c.value != 0x7F && !(c.value >= 0x80 && c.value <= 0x9F),
          "a message holds a control character", input);
    if (QORVELIN_FUZZ_BIDI_CHECK)
      check(!bidi_control(c.value), "a message holds a bidirectional control", input);
    message.remove_prefix(c.length);
  }
}

void check_problem(bool parsed, const std::string& problem, std::string_view input) {
  if (parsed) return;
  check(!problem.empty(), "a refusal without a reason", input);
  check_message(problem, input);
}

// quoted() undone: the outer quotes off, then \\ \t \n \r and \xHH.
bool unquote(std::string_view q, std::string& out) {
  if (q.size() < 2 || q.front() != '"' || q.back() != '"') return false;
  q = q.substr(1, q.size() - 2);
  for (std::size_t i = 0; i < q.size(); ++i) {
    if (q[i] != '\\') {
      out += q[i];
      continue;
    }
    if (++i == q.size()) return false;
    switch (q[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 'x': {
        unsigned value = 0;
        if (i + 2 >= q.size()) return false;
        const auto [end, error] = std::from_chars(q.data() + i + 1, q.data() + i + 3, value, 16);
        if (error != std::errc{} || end != q.data() + i + 3) return false;
        out += static_cast<char>(value);
        i += 2;
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

void check_quoting(std::string_view text) {
  const std::string q = reader::quoted(text);
  check_message(q, text);
  std::string back;
  check(unquote(q, back) && back == text, "quoting lost or changed a byte", text);
}

void check_gregorian(std::string_view text) {
  std::int64_t count = 0;
  std::string problem;
  const bool parsed = reader::gregorian(text, count, problem);
  check_problem(parsed, problem, text);
  if (!parsed) return;
  const std::string iso = reader::iso_date(count);
  std::int64_t again = 0;
  check(reader::gregorian(iso, again, problem) && again == count,
        "the ISO form of a parsed date names another day", text);
  // Month and day as written, in either form.
  const std::string_view month_day =
      text.substr(text.size() - (text[text.size() - 3] == '-' ? 5 : 4));
  std::string written(month_day);
  if (written.size() == 4) written.insert(2, 1, '-');
  check(iso.substr(iso.size() - 5) == written, "the ISO form has another month or day", text);
}

void check_day_count(std::string_view text) {
  double value = 0;
  std::string problem;
  const bool parsed = reader::day_count(text, value, problem);
  check_problem(parsed, problem, text);
  if (parsed) {
    std::string_view digits = text;
    if (digits.size() > 1 && digits[0] == '+') digits.remove_prefix(1);
    double expected = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), expected);
    check(error == std::errc{} && end == digits.data() + digits.size(),
          "a day count from_chars does not read", text);
    check(std::isnan(value) ? std::isnan(expected)
                            : std::signbit(value) == std::signbit(expected) && value == expected,
          "a day count read as another number", text);
  }
  // A line of standard input read in place is the general reader's number.
  const std::size_t length = reader::plain_count_line(text, value);
  if (length != 0) {
    check(length <= text.size() && text[length - 1] == '\n', "a plain line without its line feed",
          text);
    double general = 0;
    check(reader::day_count(text.substr(0, length - 1), general, problem) && general == value &&
              std::signbit(general) == std::signbit(value),
          "a plain line read as another number", text);
  }
}

void check_option_number(std::string_view text) {
  std::int32_t value = 0;
  std::string problem;
  const bool parsed = reader::option_number(text, value, problem);
  check_problem(parsed, problem, text);
  check(!parsed || std::to_string(value) == text || text.starts_with('0') || text.starts_with("-0"),
        "an option number read as another", text);
}

// The Windows-1255 letters, geresh and gershayim of `text` in UTF-8; false
// when it holds any other byte from 0x80 on.
bool utf8_of_windows_1255(std::string_view text, std::string& out) {
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    char32_t u = b;
    if (b >= 0xE0 && b <= 0xFA) {
      u = 0x05D0 + (b - 0xE0);
    } else if (b == 0xD7 || b == 0xD8) {
      u = b == 0xD7 ? 0x05F3 : 0x05F4;
    } else if (b >= 0x80) {
      return false;
    }
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else {
      out += static_cast<char>(0xC0 | u >> 6);
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return true;
}

void check_hebrew_date(std::string_view text, std::int32_t millennium) {
  reader::hebrew_fields named{};
  std::string problem;
  const bool read = reader::hebrew_text(text, millennium, named, problem);
  check_problem(read, problem, text);
  std::int64_t count = 0;
  problem.clear();
  const bool parsed = reader::hebrew_date(text, millennium, count, problem);
  check_problem(parsed, problem, text);
  check(!parsed || read, "a date parses whose text does not", text);
  if (parsed) {
    qorvelin::hebrew_date back{};
    qorvelin::hebrew_date_from_day_number(
        static_cast<qorvelin::day_number>(count + reader::day_number_of_host_day_zero), back);
    check(back.year == named.year && back.month == named.month && back.day == named.day,
          "a parsed Hebrew date converts back to another date", text);
    check(named.weekday == 0 || back.weekday == named.weekday,
          "a parsed Hebrew date falls on another weekday than written", text);
  }
  std::string utf8;
  if (utf8_of_windows_1255(text, utf8) && utf8 != text) {
    std::int64_t utf8_count = 0;
    problem.clear();
    const bool utf8_parsed = reader::hebrew_date(utf8, millennium, utf8_count, problem);
    check(utf8_parsed == parsed && (!parsed || utf8_count == count),
          "Windows-1255 and UTF-8 spellings of one date read differently", text);
  }
}

void check_hebrew_month(std::string_view text, std::int32_t millennium) {
  reader::hebrew_fields named{};
  std::string problem;
  const bool parsed = reader::hebrew_month(text, millennium, named, problem);
  check_problem(parsed, problem, text);
  if (!parsed) return;
  check(named.day == 0 && named.weekday == 0, "a month with a day or weekday", text);
  // Its first day, when the year has that month, lies in it.
  named.day = 1;
  std::int64_t number = 0;
  problem.clear();
  const bool resolved = reader::resolve(named, number, problem);
  check_problem(resolved, problem, text);
  if (resolved) {
    qorvelin::hebrew_date back{};
    qorvelin::hebrew_date_from_day_number(static_cast<qorvelin::day_number>(number), back);
    check(back.year == named.year && back.month == named.month && back.day == 1,
          "a month's first day converts back to another date", text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::int32_t millennium = 1 + data[1] % 24;
  check_quoting(text);
  switch (data[0] % 5) {
    case 0:
      check_gregorian(text);
      break;
    case 1:
      check_day_count(text);
      break;
    case 2:
      check_option_number(text);
      break;
    case 3:
      check_hebrew_date(text, millennium);
      break;
    default:
      check_hebrew_month(text, millennium);
      break;
  }
  return 0;
}
