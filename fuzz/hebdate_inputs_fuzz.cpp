// libFuzzer target: every reader of what a person types into hebdate, and
// the quoting of what is echoed back. Besides crashes it checks:
//   - every message quotes the input: it holds no control byte and no
//     bidirectional control, and is valid UTF-8 (each reader's problem text,
//     the refusal built from it, quoted() itself and printable(), which
//     escapes the paths in the loader's messages);
//   - quoted() loses nothing: undoing its escapes gives valid UTF-8 back as
//     it was, and any other text back once its characters are encoded in
//     Windows-1255 again; and text in Windows-1255 is quoted as its UTF-8
//     spelling is, when nothing in it calls for an escape;
//   - a Gregorian date that parses names the same year, month and day in its
//     ISO form, which names the same day again; a text of another form (a
//     date-time, a month name, a slash date, @SECONDS) that parses is a valid
//     date and time, and one written with a zone or as @SECONDS is the
//     instant its local time shows; relative items split off leave a text
//     that ends before them;
//   - a day count read the short way is the number from_chars reads;
//   - a Hebrew date that parses gives a day whose conversion back names the
//     same year, month and day (and weekday, when one is written), and its
//     Windows-1255 and UTF-8 spellings read alike;
//   - a +FORMAT template compiles or says why, writes valid UTF-8 when asked
//     for UTF-8, and a template without conversions writes its own text; the
//     whole-date templates, numeric, Latin and Hebrew, written for a day,
//     read back as that day;
//   - a field of a delimited line replaced with a value is found again where
//     it was written, reads as that value and is quoted as RFC 4180 has it,
//     and every other field reads as before.
//
// Input: byte 0 chooses the reader, byte 1 the millennium of a year written
// without its thousands (1 + byte % 24), the rest is the text. For a
// template, byte 1 gives the output encoding and marks and the text starts
// with three bytes of the day; for a field, byte 1 gives the delimiter and
// field number, and the text is the length of the value, the value and the
// line.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include <iconv.h>

#include "calendar/hebrew_date.hpp"
#include "render/host_days.hpp"
#include "tools/reading/date_reading.hpp"
#include "tools/reading/date_time_reading.hpp"
#include "tools/reading/delimited_record.hpp"
#include "tools/reading/gregorian_reading.hpp"
#include "tools/reading/hebrew_reading.hpp"
#include "tools/reading/relative_reading.hpp"
#include "tools/showing/date_template.hpp"
#include "tools/text/quoting.hpp"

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
  qorvelin::hebrew_date date{};
  if (!t::resolve_hebrew_date(named, day, date, problem)) return false;
  number = day;
  return true;
}
// The forms beyond the plain date, without the clock.
using written_time = t::written_time;
bool written(std::string_view text, written_time& time, std::string& problem) {
  return t::parse_written_time(text, time, problem);
}
bool split_relative(std::string_view text, std::string_view& head) {
  t::relative_items items;
  return t::split_relative_items(text, head, items);
}
std::int64_t host_day(const t::civil_date& date) {
  return t::host_day_of_date(date);
}
bool looks_hebrew(std::string_view text) {
  return t::looks_like_hebrew_date(text);
}
std::string quoted(std::string_view text, char quote) {
  return t::quoted(text, quote);
}
std::string printable(std::string_view text) {
  return t::printable(text);
}
std::string refusal(std::string_view text, std::string_view problem) {
  return t::refusal_message(text, problem);
}

// +FORMAT: a template compiled once, written for host day counts.
class format_template {
 public:
  bool compile(std::string_view text, bool windows_1255, bool hebrew_marks, std::string& problem) {
    windows_1255_ = windows_1255;
    const t::template_marks marks =
        hebrew_marks ? t::template_marks::hebrew : t::template_marks::ascii;
    return compiled_.compile(text, marks, problem) &&
           (!windows_1255 || compiled_.fits_windows_1255(problem));
  }
  bool write(std::int64_t count, std::string& out, std::string& problem) {
    qorvelin::hebrew_date date{};
    if (!qorvelin::hebrew_date_of_host_day(count, date)) {
      problem = "a day the format does not show";
      return false;
    }
    if (!compiled_.write(date, count, runs_, problem)) return false;
    // Through the writer, as the program writes it.
    t::output_writer writer(nullptr,
                            windows_1255_ ? t::output_form::windows_1255 : t::output_form::utf8);
    writer.field(runs_);
    out.assign(writer.gathered());
    return true;
  }

 private:
  t::date_template compiled_;
  std::vector<t::text_run> runs_;
  bool windows_1255_ = false;
};

// --field: where field `number` of `line` lies, [begin, end), and what it says.
bool find_field(std::string_view line, char delimiter, std::size_t number, std::size_t& begin,
                std::size_t& end) {
  t::field_place place;
  if (!t::find_field(line, delimiter, number, place)) return false;
  begin = place.begin;
  end = place.end;
  return true;
}
std::string field_text(std::string_view written) {
  return t::field_text(written);
}
bool ends_inside_quotes(std::string_view line, char delimiter) {
  return t::ends_inside_quotes(line, delimiter);
}
void append_as_field(std::string& out, std::string_view text, char delimiter) {
  t::append_as_field(out, text, delimiter);
}
constexpr std::int32_t default_millennium = t::default_millennium;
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
  const std::size_t length = lead >= 0xF8   ? 0
                             : lead >= 0xF0 ? 4
                             : lead >= 0xE0 ? 3
                             : lead >= 0xC0 ? 2
                                            : 0;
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

bool valid_utf8(std::string_view text) {
  while (!text.empty()) {
    const code_point c = decode_utf8(text);
    if (c.length == 0) return false;
    text.remove_prefix(c.length);
  }
  return true;
}

bool bidi_control(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

// The invisible characters a message must not hold as they are: those that
// hide what is quoted or fake its end (the zero-width ones, the soft hyphen,
// the byte-order mark, the line and paragraph separators).
bool hides_text(char32_t c) {
  return c == 0x00AD || (c >= 0x200B && c <= 0x200D) || c == 0x2028 || c == 0x2029 ||
         (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF || (c >= 0xE0020 && c <= 0xE007F);
}

// A message a terminal shows as it stands: valid UTF-8 without C0 or C1
// controls, DEL, bidirectional controls or characters that hide text.
void check_message(std::string_view message, std::string_view input) {
  while (!message.empty()) {
    const code_point c = decode_utf8(message);
    check(c.length != 0, "a message is not valid UTF-8", input);
    check(c.value >= 0x20 && c.value != 0x7F && !(c.value >= 0x80 && c.value <= 0x9F),
          "a message holds a control character", input);
    check(!bidi_control(c.value), "a message holds a bidirectional control", input);
    check(!hides_text(c.value), "a message holds an invisible character", input);
    message.remove_prefix(c.length);
  }
}

void check_problem(bool parsed, const std::string& problem, std::string_view input) {
  if (parsed) return;
  check(!problem.empty(), "a refusal without a reason", input);
  check_message(problem, input);
  check_message(reader::refusal(input, problem), input);
}

// Windows-1255 as glibc's iconv reads it, a byte at a time: the UTF-8 of
// each byte, empty for those that stand for no character. Windows reads 0xCA
// as the holam for vav, U+05BA, where glibc has no character; the program
// reads it as Windows does.
const std::array<std::string, 256>& windows_1255_utf8() {
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> utf8;
    const iconv_t converter = iconv_open("UTF-8", "WINDOWS-1255");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
      std::fprintf(stderr, "iconv has no WINDOWS-1255\n");
      std::abort();
    }
    for (int b = 0; b < 256; ++b) {
      char byte = static_cast<char>(b);
      char out[8];
      char* in = &byte;
      char* to = out;
      std::size_t in_left = 1;
      std::size_t out_left = sizeof out;
      iconv(converter, nullptr, nullptr, nullptr, nullptr);
      if (iconv(converter, &in, &in_left, &to, &out_left) == static_cast<std::size_t>(-1)) continue;
      iconv(converter, nullptr, nullptr, &to, &out_left);  // a letter held back for a point
      utf8[b].assign(out, to);
    }
    iconv_close(converter);
    utf8[0xCA] = "\xD6\xBA";
    return utf8;
  }();
  return table;
}

// The Windows-1255 byte of each character the quoting shows.
const std::map<char32_t, char>& windows_1255_bytes() {
  static const std::map<char32_t, char> bytes = [] {
    std::map<char32_t, char> of;
    for (int b = 0; b < 256; ++b) {
      const std::string& utf8 = windows_1255_utf8()[b];
      if (!utf8.empty()) of[decode_utf8(utf8).value] = static_cast<char>(b);
    }
    return of;
  }();
  return bytes;
}

// The UTF-8 spelling of Windows-1255 `text`; false when a byte has no
// character.
bool utf8_of_windows_1255(std::string_view text, std::string& out) {
  for (const char c : text) {
    const std::string& utf8 = windows_1255_utf8()[static_cast<unsigned char>(c)];
    if (utf8.empty()) return false;
    out += utf8;
  }
  return true;
}

// quoted() undone: the outer quotes off, \\ \t \n \r and \xHH back to
// their bytes, and each character shown back to its UTF-8 or, with
// `windows_1255`, to its byte in that code page. `escaped` tells whether
// any byte was shown as \xHH.
bool unquote(std::string_view q, char quote, bool windows_1255, std::string& out, bool& escaped) {
  if (q.size() < 2 || q.front() != quote || q.back() != quote) return false;
  q = q.substr(1, q.size() - 2);
  for (std::size_t i = 0; i < q.size(); ++i) {
    if (q[i] != '\\') {
      const code_point c = decode_utf8(q.substr(i));
      if (c.length == 0) return false;
      if (windows_1255) {
        const auto byte = windows_1255_bytes().find(c.value);
        if (byte == windows_1255_bytes().end()) return false;
        out += byte->second;
      } else {
        out.append(q.substr(i, c.length));
      }
      i += c.length - 1;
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
        escaped = true;
        i += 2;
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

// The most characters quoted() shows, and the ellipsis after them.
constexpr std::size_t longest_quoted = 80;
constexpr std::string_view ellipsis = "\xE2\x80\xA6";

// The first `count` characters of `text`: code points of UTF-8, else bytes.
std::string_view first_characters(std::string_view text, bool utf8, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t n = 0; n < count && at < text.size(); ++n) {
    at += utf8 ? decode_utf8(text.substr(at)).length : 1;
  }
  return text.substr(0, at);
}

void check_quoting(std::string_view text) {
  check_message(reader::printable(text), text);
  const bool utf8 = valid_utf8(text);
  // What is shown: the whole text, or its first characters and an ellipsis.
  const std::string_view shown = first_characters(text, utf8, longest_quoted);
  const bool cut = shown.size() < text.size();
  for (const char quote : {'"', '\''}) {
    std::string q = reader::quoted(text, quote);
    check_message(q, text);
    if (cut) {
      const std::string end = std::string(ellipsis) + quote;
      check(q.size() > end.size() && q.ends_with(end), "a long text quoted without its ellipsis",
            text);
      q.erase(q.size() - end.size(), ellipsis.size());
    }
    std::string back;
    bool escaped = false;
    check(unquote(q, quote, !utf8, back, escaped) && back == shown,
          "quoting lost or changed a byte", text);
  }
  // Text read as Windows-1255 is shown as its characters, as their UTF-8 is.
  std::string spelling;
  if (utf8 || !utf8_of_windows_1255(text, spelling)) return;
  const std::string as_utf8 = reader::quoted(spelling, '"');
  std::string back;
  bool escaped = false;
  check(!unquote(as_utf8, '"', false, back, escaped) || escaped ||
            reader::quoted(text, '"') == as_utf8,
        "Windows-1255 text quoted unlike its UTF-8 spelling", text);
}

// Year, month and day of a date as written: three runs of digits, or one
// run of eight or nine as YYYYMMDD.
bool date_fields(std::string_view text, std::array<std::int64_t, 3>& fields) {
  std::array<std::string_view, 3> runs;
  std::size_t count = 0;
  const auto digit = [&](std::size_t i) { return text[i] >= '0' && text[i] <= '9'; };
  for (std::size_t i = 0; i < text.size();) {
    if (!digit(i)) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < text.size() && digit(j)) ++j;
    if (count == runs.size()) return false;
    runs[count++] = text.substr(i, j - i);
    i = j;
  }
  if (count == 1 && runs[0].size() >= 8) {
    const std::string_view run = runs[0];
    runs = {run.substr(0, run.size() - 4), run.substr(run.size() - 4, 2),
            run.substr(run.size() - 2)};
    count = 3;
  }
  if (count != 3) return false;
  for (std::size_t k = 0; k < 3; ++k) {
    const auto [end, error] =
        std::from_chars(runs[k].data(), runs[k].data() + runs[k].size(), fields[k]);
    if (error != std::errc{}) return false;
  }
  return true;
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
  std::array<std::int64_t, 3> written{};
  std::array<std::int64_t, 3> shown{};
  check(date_fields(text, written) && date_fields(iso, shown) && written == shown,
        "the ISO form has another year, month or day", text);
}

void check_written(std::string_view text) {
  reader::written_time time;
  std::string problem;
  const bool parsed = reader::written(text, time, problem);
  check_problem(parsed, problem, text);
  if (parsed) {
    const auto& l = time.local;
    check(l.date.month >= 1 && l.date.month <= 12 && l.date.day >= 1 && l.date.day <= 31 &&
              l.hour >= 0 && l.hour < 24 && l.minute >= 0 && l.minute < 60 && l.second >= 0 &&
              l.second < 61,
          "a written time out of its ranges", text);
    // In the years the plain form reads (an instant may be far outside).
    const std::string iso = reader::iso_date(reader::host_day(l.date));
    std::int64_t again = 0;
    check(l.date.year < 1000 || l.date.year > 99999 ||
              (reader::gregorian(iso, again, problem) && again == reader::host_day(l.date)),
          "a written date is no day", text);
    check(!time.has_instant || time.timed, "an instant without a time", text);
  }
  std::string_view head;
  if (reader::split_relative(text, head)) {
    std::string_view rest = text;
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    check(rest.starts_with(head), "the text before relative items is not where it was", text);
  }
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

// The same date written another way, as people write it: the geresh and
// gershayim as U+05F3 and U+05F4 (way 0) or as U+2019 and U+201D (way 1)
// for ' and ", or a vowel point and a cantillation mark after each letter
// (way 2).
std::string respelled(std::string_view text, int way) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if ((c == '\'' || c == '"') && way < 2) {
      const bool geresh = c == '\'';
      out += way == 0 ? (geresh ? "\u05F3" : "\u05F4") : (geresh ? "\u2019" : "\u201D");
      continue;
    }
    out += c;
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (way == 2 && c == '\xD7' && next >= 0x90 && next <= 0xAA) {
      out += text[++i];
      out += "\u05B4\u0591";  // hiriq, etnahta
    }
  }
  return out;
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
    // A day of any year the calendar has, so the conversion without the
    // format's range check.
    qorvelin::hebrew_date back{};
    qorvelin::hebrew_date_from_day_number(qorvelin::day_number_of_host_day(count), back);
    check(back.year == named.year && back.month == named.month && back.day == named.day,
          "a parsed Hebrew date converts back to another date", text);
    check(named.weekday == 0 || back.weekday == named.weekday,
          "a parsed Hebrew date falls on another weekday than written", text);
  }
  if (valid_utf8(text)) {
    for (int way = 0; way < 3; ++way) {
      const std::string other = respelled(text, way);
      if (other == text) continue;
      reader::hebrew_fields other_named{};
      problem.clear();
      const bool other_read = reader::hebrew_text(other, millennium, other_named, problem);
      check(other_read == read &&
                (!read || (other_named.year == named.year && other_named.month == named.month &&
                           other_named.day == named.day && other_named.weekday == named.weekday)),
            "a date's marks or points written another way read differently", text);
    }
  }
  reader::hebrew_fields as_meant{};
  if (reader::hebrew_text(text, reader::default_millennium, as_meant, problem) &&
      as_meant.year > 4000) {
    check(reader::looks_hebrew(text), "a Hebrew date past the year 4000 not taken for one", text);
  }
  std::string utf8;
  if (!valid_utf8(text) && utf8_of_windows_1255(text, utf8)) {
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

// A day the field shows, from three bytes.
std::int64_t day_of(std::string_view bytes) {
  constexpr std::int64_t first = qorvelin::first_shown_host_day;
  constexpr std::int64_t days = qorvelin::last_shown_host_day - first + 1;
  std::int64_t value = 0;
  for (const char c : bytes) value = value << 8 | static_cast<unsigned char>(c);
  return first + value % days;
}

// Templates that write a whole date as --hebrew reads it.
enum class year_form {
  digits,
  letters,        // %OY: none from 23000 on, which have no thousands letter
  letters_below,  // %Oy: none for 23000, a whole thousand without that letter
};
struct whole_date_form {
  const char* text;
  year_form year;
};
constexpr whole_date_form whole_date_forms[] = {
    {"%Y-%m-%d", year_form::digits},
    {"%d %EB %Y", year_form::digits},
    {"%EB %d, %Y", year_form::digits},
    {"%-d %B %Y", year_form::digits},
    {"%Od %B %OY", year_form::letters},
    {"%A %Od %B %Oy", year_form::letters_below},
    {"יום %A, %Od ב%B %Oy", year_form::letters_below},
};
constexpr std::size_t form_count = std::size(whole_date_forms);

// Each form compiled once for each encoding and kind of marks (index
// 2 * Windows-1255 + Hebrew marks).
std::array<reader::format_template, 4 * form_count>& whole_date_templates() {
  static std::array<reader::format_template, 4 * form_count> compiled = [] {
    std::array<reader::format_template, 4 * form_count> out;
    std::string problem;
    for (std::size_t k = 0; k < out.size(); ++k) {
      if (!out[k].compile(whole_date_forms[k % form_count].text, k / form_count >= 2,
                          (k / form_count) % 2 == 1, problem)) {
        fault("a whole-date template does not compile", whole_date_forms[k % form_count].text);
      }
    }
    return out;
  }();
  return compiled;
}

void check_template(std::uint8_t shape, std::string_view text) {
  if (text.size() < 3) return;
  const std::int64_t count = day_of(text.substr(0, 3));
  const std::string_view format = text.substr(3);
  const bool windows_1255 = (shape & 2) != 0;
  const bool hebrew_marks = (shape & 1) != 0;
  std::string out;
  std::string problem;
  reader::format_template fuzzed;
  const bool compiled = fuzzed.compile(format, windows_1255, hebrew_marks, problem);
  check_problem(compiled, problem, text);
  if (compiled) {
    problem.clear();
    const bool written = fuzzed.write(count, out, problem);
    check_problem(written, problem, text);
    if (written && !windows_1255) check(valid_utf8(out), "a template wrote invalid UTF-8", text);
    if (written && format.find('%') == std::string_view::npos) {
      // Its own text: UTF-8 or Windows-1255 as it is, in the encoding asked for.
      std::string as_utf8;
      if (!valid_utf8(format)) {
        for (const char c : format) {
          const std::string& utf8 = windows_1255_utf8()[static_cast<unsigned char>(c)];
          as_utf8 += utf8.empty() ? "\xEF\xBF\xBD" : utf8;
        }
      }
      const bool same = windows_1255 ? (valid_utf8(format) ? utf8_of_windows_1255(out, as_utf8) &&
                                                                 as_utf8 == format
                                                           : out == format)
                                     : out == (valid_utf8(format) ? std::string(format) : as_utf8);
      check(same, "a template without conversions wrote another text", text);
    }
  }

  qorvelin::hebrew_date date{};
  if (!qorvelin::hebrew_date_of_host_day(count, date)) fault("a day of the range not shown", text);
  const std::int32_t millennium = date.year / 1000 + 1;
  for (std::size_t k = 0; k < form_count; ++k) {
    const year_form year = whole_date_forms[k].year;
    if (date.year >= 23000 && (year == year_form::letters ||
                               (year == year_form::letters_below && date.year % 1000 == 0))) {
      continue;
    }
    reader::format_template& form = whole_date_templates()[(shape & 3) * form_count + k];
    problem.clear();
    check(form.write(count, out, problem), "a whole-date template refused a day", text);
    std::int64_t again = 0;
    problem.clear();
    if (!reader::hebrew_date(out, millennium, again, problem) || again != count) {
      std::fprintf(stderr, "template \"%s\" wrote \"%s\": %s\n", whole_date_forms[k].text,
                   out.c_str(), problem.c_str());
      fault("a whole date written by a template reads as another day", text);
    }
  }
  // The Gregorian date, in the years strftime takes.
  static reader::format_template gregorian_form = [] {
    reader::format_template form;
    std::string refused;
    if (!form.compile("%:F", false, false, refused)) fault("%:F does not compile", refused);
    return form;
  }();
  problem.clear();
  const bool gregorian_written = gregorian_form.write(count, out, problem);
  std::int64_t again = 0;
  check(gregorian_written ? reader::gregorian(out, again, problem) && again == count
                          : reader::iso_date(count).size() > 10,
        "%:F wrote another day, or refused a year it takes", text);
}

void check_field(std::uint8_t shape, std::string_view text) {
  constexpr char delimiters[] = {',', ';', '\t', '|'};
  const char delimiter = delimiters[shape & 3];
  const std::size_t number = 1 + (shape >> 2) % 8;
  if (text.empty()) return;
  const std::size_t value_size =
      std::min<std::size_t>(static_cast<unsigned char>(text[0]), text.size() - 1);
  const std::string_view value = text.substr(1, value_size);
  const std::string_view line = text.substr(1 + value_size);

  std::string written;
  reader::append_as_field(written, value, delimiter);
  const char breaks[] = {delimiter, '\r', '\n'};
  if (written == value) {
    check(value.find_first_of(std::string_view(breaks, sizeof breaks)) == std::string_view::npos &&
              !value.starts_with('"') &&
              (delimiter == '\t' || value.find('"') == std::string_view::npos),
          "a field that needs quotes written without them", text);
  } else {
    std::string expected = "\"";
    for (const char c : value) {
      if (c == '"') expected += '"';
      expected += c;
    }
    expected += '"';
    check(written == expected, "a quoted field not written as RFC 4180 has it", text);
  }
  check(reader::field_text(written) == value, "a written field reads as another text", text);
  // What follows the closing quote is kept as it stands.
  if (written.starts_with('"') && !line.starts_with('"')) {
    check(reader::field_text(written + std::string(line)) == std::string(value) + std::string(line),
          "the text after a field's closing quote read as another", text);
  }

  std::size_t begin = 0;
  std::size_t end = 0;
  if (!reader::find_field(line, delimiter, number, begin, end)) return;  // fewer fields
  check(begin <= end && end <= line.size() &&
            (number == 1 ? begin == 0 : line[begin - 1] == delimiter),
        "a field found out of its place", text);
  std::string replaced(line.substr(0, begin));
  replaced += written;
  replaced += line.substr(end);
  std::size_t new_begin = 0;
  std::size_t new_end = 0;
  check(reader::find_field(replaced, delimiter, number, new_begin, new_end) && new_begin == begin &&
            new_end == begin + written.size(),
        "a replaced field is not found where it was written", text);
  check(!reader::ends_inside_quotes(replaced.substr(0, new_end), delimiter),
        "a line ending with a written field ends inside quotes", text);
  check(!written.starts_with('"') ||
            reader::ends_inside_quotes(replaced.substr(0, new_end - 1), delimiter),
        "a line cut before a field's closing quote ends outside quotes", text);
  // The fields around it, before and after, read as before.
  for (std::size_t k = 1;; ++k) {
    if (k == number) continue;
    std::size_t old_begin = 0;
    std::size_t old_end = 0;
    const bool had = reader::find_field(line, delimiter, k, old_begin, old_end);
    const bool has = reader::find_field(replaced, delimiter, k, new_begin, new_end);
    check(had == has, "replacing a field changed the number of fields", text);
    if (!had) break;
    check(line.substr(old_begin, old_end - old_begin) ==
              std::string_view(replaced).substr(new_begin, new_end - new_begin),
          "replacing a field changed another", text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::int32_t millennium = 1 + data[1] % 24;
  check_quoting(text);
  switch (data[0] % 7) {
    case 0:
      check_gregorian(text);
      check_written(text);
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
    case 4:
      check_hebrew_month(text, millennium);
      break;
    case 5:
      check_template(data[1], text);
      break;
    default:
      check_field(data[1], text);
      break;
  }
  return 0;
}
