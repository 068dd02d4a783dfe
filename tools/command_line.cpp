/*
 * Turns the command line into the options that hebdate.cpp acts on, and holds the help text.
 * parse_arguments runs getopt_long over a private copy of the arguments, sets plain switches
 * itself and hands most options with a value to parse_value. Whatever depends on several options
 * at once is settled only after the loop, so the order in which they were given does not matter
 * there. A failure goes through usage_error, which writes one line to standard error and returns
 * false; the caller then exits with the usage status. getopt_long keeps its place in global
 * variables, so two parses must not run at the same time.
 */
#include "tools/command_line.hpp"

#include <getopt.h>

#include <cstdio>
#include <cstring>

#include "tools/inputs.hpp"
#include "tools/quoting.hpp"

namespace qorvelin::tools {

// Written with std::fputs, so the percent signs stand as they are; given to printf as a format
// they would be read as conversions. The limits and defaults here are plain text: the range
// -138061 to 6589335, for one, is repeated in hebdate.cpp and has to be changed in both places.
const char usage_text[] =
    "Usage: hebdate [OPTION]... [+FORMAT] [INPUT]...\n"
    "  or:  hebdate [--hebrew] --month MONTH\n"
    "Writes dates of the fixed Hebrew calendar in Hebrew letters, one field a line,\n"
    "by loading the HEBDATE format module and asking it for each input as a host\n"
    "does.\n"
    "\n"
    "Inputs (none: today):\n"
    "  YYYY-MM-DD, YYYYMMDD  a proleptic Gregorian date, the year of 4 or 5 digits\n"
    "  today, yesterday, tomorrow\n"
    "                        the local date, or the day before or after it\n"
    "  -                     one input a line from standard input\n"
    "Blanks and tabs around an input are ignored. With --days every input is a host\n"
    "day count instead: days since 1960-01-01, any double (22177, -0.5, 1e9, nan,\n"
    "-inf).\n"
    "\n"
    "Hebrew dates (--hebrew; each gives its Gregorian date, day count and field):\n"
    "  5785-07-15            year, month code and day\n"
    "  15 Nisan 5785         a Latin month name, in any case and the common spellings\n"
    "                        (Tishrei, Cheshvan, Adar I, Adar1, Adar-II); also\n"
    "                        Nisan 15, 5785 and Sunday 15 Nisan 5785\n"
    "  Hebrew text           the Hebrew letters as hebdate writes them, in UTF-8 or\n"
    "                        Windows-1255, with ' and \" or the Hebrew geresh and\n"
    "                        gershayim (U+05F3, U+05F4), with or without the weekday\n"
    "A weekday must agree with the date. Month codes: 1 Tishri, 2 Heshvan, 3 Kislev,\n"
    "4 Tevet, 5 Shevat, 6 Adar (common years only), 13 Adar I and 14 Adar II (leap\n"
    "years only), 7 Nisan, 8 Iyar, 9 Sivan, 10 Tammuz, 11 Av, 12 Elul.\n"
    "A Hebrew year written without its thousands letter (as people write 5785 with\n"
    "the letters of 785 alone) is taken to be in the sixth millennium, the years 5000\n"
    "to 5999; --millennium N puts it in the Nth.\n"
    "\n"
    "Options:\n"
    "  -w, --width N         field width, default 24 (the module takes 1 to 24)\n"
    "      --no-validate     do not ask the module to validate the width\n"
    "      --all-widths      for each input, a table of the widths 1 to 24\n"
    "      --days            read the inputs as host day counts\n"
    "  -H, --hebrew          read the inputs (and the --month) as Hebrew dates\n"
    "      --millennium N    the millennium of a Hebrew year written without its\n"
    "                        thousands letter, 1 to 24 (default 6: 5000 to 5999)\n"
    "      --month MONTH     the month as a grid of weeks (below): YYYY-MM, or with\n"
    "                        --hebrew YEAR-MM with a month code, or a month and year\n"
    "                        as in a date (Adar II 5784)\n"
    "      --marks M         in +FORMAT, ascii (default: ' and \") or hebrew (U+05F3\n"
    "                        and U+05F4, 0xD7 and 0xD8 in Windows-1255)\n"
    "      --encoding E      utf-8 (default) or windows-1255 (the module's bytes as\n"
    "                        they are)\n"
    "      --hex             the module's bytes in hexadecimal\n"
    "      --module PATH     the module to load (default: the one beside this\n"
    "                        program, else ../lib/qorvelin/ from this program's\n"
    "                        folder)\n"
    "      --info            what a host learns from the module\n"
    "      --version         this program's and the module's versions\n"
    "  -h, --help            this text\n"
    "\n"
    "+FORMAT: each line is FORMAT instead of the field, as date +FORMAT writes it:\n"
    "  %d %e %m %Y %y        day, blank-padded day, month code, year, year less its\n"
    "                        thousands (785)\n"
    "  %A %B                 Hebrew weekday and month names (Adar II: two words)\n"
    "  %Od %Om %OY %Oy       Hebrew numerals: day, month, year, year without its\n"
    "                        thousands letter\n"
    "  %EA %EB               Latin weekday and month names: Sunday, Nisan\n"
    "  %:X                   the Gregorian date's strftime conversion X, one of\n"
    "                        a A b B d e j m U w W x y Y F D (years 1 to 9999)\n"
    "  %n %t %%              newline, tab, percent sign\n"
    "Flags after %: - no padding, _ blanks, 0 zeros, ^ upper case; then a width.\n"
    "\n"
    "Month view: weeks from Sunday to Saturday, Saturday in brackets, each day with\n"
    "its Gregorian day and Hebrew day numeral, under the month's name and year and\n"
    "the months and years of the other calendar that it spans; 56 columns of UTF-8\n"
    "(or Windows-1255), the Hebrew text in logical order.\n"
    "\n"
    "The format shows the dates from 1 January 1582 to 29 Tishri 23761 (day counts\n"
    "-138061 to 6589335). For other dates the module writes asterisks, and hebdate\n"
    "says so on standard error.\n"
    "\n"
    "Examples:\n"
    "  hebdate 2020-09-19 20240326 tomorrow    three days at width 24\n"
    "  hebdate -w 12 today                     today in the short numeric layout\n"
    "  hebdate --all-widths 2020-09-19         one date at every width\n"
    "  hebdate --days --hex 22177 nan          day counts, the module's bytes in hex\n"
    "  hebdate -H '15 Nisan 5785' 5784-14-01   the Gregorian dates of Hebrew ones\n"
    "  hebdate --month 2026-12                 December 2026 with its Hebrew days\n"
    "  hebdate -H --month 5787-04              Tevet 5787 with its Gregorian days\n"
    "  hebdate '+%d %EB %Y' -H 5785-07-15      15 Nisan 5785\n"
    "\n"
    "Exit status: 0 done, 1 some inputs failed or were outside the format's dates,\n"
    "or the output could not be written, 2 bad usage, 3 module not usable.\n";

// The result is false in every case, so that a bool function can report and fail in one statement:
// return usage_error(...). The message should name the faulty value but carry no line end, which
// is added here.
bool usage_error(const std::string& message) {
  std::fprintf(stderr, "hebdate: %s (hebdate --help lists the options)\n", message.c_str());
  return false;
}

namespace {

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Folds only the ASCII letters, whatever the locale: 'U' (85) becomes 'u' (117), and any other
    // byte must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A negative number ("-0.5", "-inf") is an input, not a cluster of options.
bool is_negative_number(std::string_view argument) {
  // A lone "-" is too short to count as a number, so it stays the operand that means standard
  // input.
  if (argument.size() < 2 || argument[0] != '-') return false;
  double value = 0;
  std::string ignored;
  // The parser for --days inputs decides, so the two agree on what a number is. Its error text is
  // dropped, because an argument that fails here is simply left for getopt_long to read.
  return parse_day_count(argument, value, ignored);
}

enum option_code : int {
  code_input = 1,  // getopt_long's code for an input, in "-" mode
  code_width = 'w',
  code_help = 'h',
  code_hebrew = 'H',
  // The codes without a short letter start above every unsigned char value, so none can be
  // confused with a letter, with ':' or '?', or with code_input.
  code_version = 256,
  code_info,
  code_no_validate,
  code_all_widths,
  code_days,
  code_hex,
  code_encoding,
  code_module,
  code_millennium,
  code_month,
  code_marks,
};

// With a null flag pointer getopt_long returns the last member as its code. The entry of zeros
// ends the table for getopt_long, but a range-for loop visits it too, hence the tests for a null
// name below.
constexpr option long_options[] = {
    {"width", required_argument, nullptr, code_width},
    {"no-validate", no_argument, nullptr, code_no_validate},
    {"all-widths", no_argument, nullptr, code_all_widths},
    {"days", no_argument, nullptr, code_days},
    {"hebrew", no_argument, nullptr, code_hebrew},
    {"millennium", required_argument, nullptr, code_millennium},
    {"month", required_argument, nullptr, code_month},
    {"marks", required_argument, nullptr, code_marks},
    {"encoding", required_argument, nullptr, code_encoding},
    {"hex", no_argument, nullptr, code_hex},
    {"module", required_argument, nullptr, code_module},
    {"info", no_argument, nullptr, code_info},
    {"version", no_argument, nullptr, code_version},
    {"help", no_argument, nullptr, code_help},
    {nullptr, 0, nullptr, 0},
};
// "-": inputs come back in order as code 1; ":": a missing value is ':'.
constexpr char short_options[] = "-:hHw:";

// The option as the user wrote it, for a message about it. getopt_long leaves
// `optind` on the argument after the one at fault, except inside a cluster of
// short options ("-xH"), so the argument before is the long option only when
// its name fits the code getopt_long reports.
std::string option_name(std::string_view argument, int code) {
  if (argument.starts_with("--")) {
    // Cuts off "=value": in "--width=5" the '=' is at 7, which leaves the 5 characters "width".
    // Without a '=' npos - 2 is still far past the end, and substr stops at the end of the
    // argument.
    const std::string_view name = argument.substr(2, argument.find('=') - 2);
    for (const option& o : long_options) {
      // A prefix is enough because getopt_long accepts abbreviations: "--mill" fits millennium and
      // is reported as typed. The code must fit as well: for "--days -xH" the argument before the
      // fault is "--days", but its code is not 'x', so the result is "-x".
      if (o.name != nullptr && std::string_view(o.name).starts_with(name) &&
          (code == 0 || code == o.val)) {
        return "--" + std::string(name);
      }
    }
    // Code 0 is a long option that getopt_long could not settle on; with no entry that starts with
    // the name, the argument is shown whole.
    if (code == 0) return std::string(argument);
  }
  return std::string("-") + static_cast<char>(code);
}

bool takes_no_value(std::string_view long_name) {
  for (const option& o : long_options) {
    if (o.name != nullptr && o.has_arg == no_argument && long_name == o.name) return true;
  }
  return false;
}

// Stores one value that the caller has already trimmed. False means that the message is written
// and the parse must stop.
bool parse_value(int code, std::string_view value, options& o) {
  std::string problem;
  switch (code) {
    case code_width:
      // Only the number is read here. Its range depends on --no-validate, which may still follow
      // on the command line, so parse_arguments checks it at the end.
      if (!parse_int32(value, o.width, problem)) {
        return usage_error("width " + quoted(value) + ": " + problem);
      }
      return true;
    case code_millennium:
      if (!parse_int32(value, o.millennium, problem)) {
        return usage_error("millennium " + quoted(value) + ": " + problem);
      }
      if (o.millennium < 1 || o.millennium > last_millennium) {
        return usage_error("millennium " + quoted(value) + ": not 1 to " +
                           std::to_string(last_millennium));
      }
      return true;
    case code_encoding:
      // Unlike the values of --marks, encoding names match in any case and have a short form.
      if (equal_ignoring_case(value, "utf-8") || equal_ignoring_case(value, "utf8")) {
        o.form = output_form::utf8;
      } else if (equal_ignoring_case(value, "windows-1255") ||
                 equal_ignoring_case(value, "cp1255")) {
        o.form = output_form::windows_1255;
      } else {
        return usage_error("encoding " + quoted(value) + ": not utf-8 or windows-1255");
      }
      return true;
    case code_marks:
      if (value != "ascii" && value != "hebrew") {
        return usage_error("marks " + quoted(value) + ": not ascii or hebrew");
      }
      o.hebrew_marks = value == "hebrew";
      return true;
    case code_month:
      // Kept as text, since --hebrew may come later and changes how it is read. The separate
      // month_view flag keeps "--month=" with an empty value a request for a month, which then
      // fails as one.
      o.month = std::string(value);
      o.month_view = true;
      return true;
    default:
      return usage_error("unknown option code " + std::to_string(code));
  }
}

}  // namespace

// On false the options may be partly filled and should not be used.
bool parse_arguments(int argc, char** argv, options& o) {
  // getopt_long reads a copy in which negative numbers start with a blank,
  // so that it passes them on as inputs; trimming takes the blank off again.
  std::vector<std::string> arguments(argv, argv + argc);
  std::vector<char*> pointers;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // The blank goes in before data() is taken, because the insertion may move the string's
    // characters. From then on `arguments` must not grow or change: getopt_long and optarg point
    // into it.
    if (i > 0 && is_negative_number(arguments[i])) arguments[i].insert(0, 1, ' ');
    pointers.push_back(arguments[i].data());
  }
  // argv ends with a null pointer that argc does not count, and the copy keeps to that.
  pointers.push_back(nullptr);
  char** const args = pointers.data();

  // The first operand is the +FORMAT when it starts with +, as for date.
  const auto add_operand = [&o](const char* operand) {
    // In "today +%d" the "+%d" comes second and is an input. The format keeps its plus sign and
    // its blanks, while inputs are trimmed; an empty input is kept too, and parse_input reports it
    // later.
    if (o.inputs.empty() && o.format.empty() && operand[0] == '+') {
      o.format = operand;
    } else {
      o.inputs.emplace_back(trimmed(operand));
    }
  };
  // --hex and --encoding both end up in o.form. Holding --hex back until after the loop lets it
  // win in either order: "--hex --encoding utf-8" still gives hexadecimal.
  bool hex = false;
  // Silences getopt_long's own messages, since usage_error writes them in this program's form.
  opterr = 0;
  optind = 1;
  for (;;) {
    const int code = getopt_long(argc, args, short_options, long_options, nullptr);
    if (code == -1) break;
    switch (code) {
      case code_input:
        add_operand(optarg);
        break;
      case code_help:
        // Parsing goes on after --help, so a bad option or combination elsewhere on the line is
        // still a usage error.
        o.help = true;
        break;
      case code_version:
        o.version = true;
        break;
      case code_info:
        o.info = true;
        break;
      case code_no_validate:
        o.validate = false;
        break;
      case code_all_widths:
        o.all_widths = true;
        break;
      case code_days:
        // --days and --hebrew set the same member, so the later of the two decides.
        o.kind = input_kind::day_counts;
        break;
      case code_hebrew:
        o.kind = input_kind::hebrew_dates;
        break;
      case code_hex:
        hex = true;
        break;
      case ':':  // a value missing, or (mingw-w64) one given to an option without
      case '?': {
        // Taken from argv and not from the copy, so that the message shows what the user typed.
        // The indexes agree because the "-" mode does not reorder arguments. When the first
        // argument is a faulty cluster, this is argv[0], and the name then comes from optopt.
        const std::string name = option_name(argv[optind - 1], optopt);
        // Comes before the choice by code, because "--hex=1" may be reported as ':' or '?', and
        // neither "needs a value" nor "unknown option" would be true of it.
        if (name.starts_with("--") && takes_no_value(name.substr(2)) &&
            std::strchr(argv[optind - 1], '=') != nullptr) {
          return usage_error("option " + name + " takes no value");
        }
        return usage_error(code == ':' ? "option " + name + " needs a value"
                                       : "unknown option " + name);
      }
      case code_module:
        o.module_path = optarg;
        break;
      default:
        // Only options that require a value may get here: optarg is null for the others, so a new
        // switch without a value needs its own case above.
        if (!parse_value(code, trimmed(optarg), o)) return false;
        break;
    }
  }
  for (int i = optind; i < argc; ++i) add_operand(args[i]);  // after "--"

  if (hex) o.form = output_form::hex;
  // With validation on, the module judges the width itself, through check_width in hebdate.cpp.
  if (!o.validate && o.width < 1) {
    return usage_error("width " + std::to_string(o.width) +
                       ": without validation the module needs a width of at least 1");
  }
  // The session in hebdate.cpp caps its output buffer at this same size, so a larger width would
  // ask for a field longer than the buffer.
  if (!o.validate && o.width > largest_unvalidated_width) {
    return usage_error("width " + std::to_string(o.width) + ": without validation at most " +
                       std::to_string(largest_unvalidated_width));
  }
  if (!o.format.empty() && (o.month_view || o.all_widths)) {
    return usage_error("+FORMAT writes one text a date: no --month or --all-widths");
  }
  if (o.month_view) {
    // "today" is added for an empty list only later, in hebdate.cpp, so whatever is in the list
    // here was given by the user.
    if (!o.inputs.empty()) return usage_error("--month takes no inputs");
    // --width is let through but has no effect on the grid, whose fields are always asked for at
    // hebdate_max_width. --hebrew is allowed, as it selects a Hebrew month.
    if (o.all_widths || hex || o.kind == input_kind::day_counts) {
      return usage_error(
          "--month shows fields of width 24 as text: no --all-widths, --hex or --days");
    }
  }
  return true;
}

}  // namespace qorvelin::tools
