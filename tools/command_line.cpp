#include "tools/command_line.hpp"

#include <getopt.h>

#include <cstdio>
#include <cstring>

#include "tools/inputs.hpp"
#include "tools/quoting.hpp"

namespace qorvelin::tools {

const char usage_text[] =
    "usage: hebdate [options] [input...]\n"
    "       hebdate --month YYYY-MM          a Gregorian month with its Hebrew days\n"
    "       hebdate --hebrew --month YEAR-MM a Hebrew month (MM a month code, below)\n"
    "Writes dates of the fixed Hebrew calendar in Hebrew letters, one field a line, by\n"
    "loading the HEBDATE format module and asking it for each input as a host does.\n"
    "\n"
    "inputs (none: today)\n"
    "  YYYY-MM-DD, YYYYMMDD  a proleptic Gregorian date (a year of four or five digits)\n"
    "  today, yesterday, tomorrow   the local date, or the day before or after it\n"
    "  -                     one input a line from standard input\n"
    "  Blanks and tabs around an input are ignored.\n"
    "  With --days every input is a host day count instead: days since 1960-01-01,\n"
    "  any double (22177, -0.5, 1e9, nan, -inf).\n"
    "  With --hebrew every input is a Hebrew date, and each gives a line with the\n"
    "  Gregorian date, the day count and the field:\n"
    "    5785-07-15            year, month code and day\n"
    "    15 Nisan 5785         a Latin month name, in any case and the common\n"
    "                          spellings (Tishrei, Cheshvan, Adar I, Adar1, Adar II)\n"
    "    'ט\"ו ניסן ה'תשפ\"ה'     Hebrew letters as the format writes them, in UTF-8 or\n"
    "                          Windows-1255, with ' and \" or the Hebrew geresh and\n"
    "                          gershayim (U+05F3, U+05F4), with or without the\n"
    "                          weekday (which must agree with the date)\n"
    "  Month codes: 1 Tishri, 2 Heshvan, 3 Kislev, 4 Tevet, 5 Shevat, 6 Adar (common\n"
    "  years), 13 Adar I and 14 Adar II (leap years), 7 Nisan, 8 Iyar, 9 Sivan,\n"
    "  10 Tammuz, 11 Av, 12 Elul.\n"
    "  A Hebrew year written without its thousands letter (תשפ\"ה for ה'תשפ\"ה) is\n"
    "  taken to be in the sixth millennium, the years 5000 to 5999, as people write\n"
    "  it; --millennium chooses another.\n"
    "\n"
    "options\n"
    "  -w, --width N         field width, default 24 (the module takes 1 to 24)\n"
    "      --no-validate     do not ask the module to validate the width\n"
    "      --all-widths      for each input, a table of the widths 1 to 24\n"
    "      --days            read the inputs as host day counts\n"
    "  -H, --hebrew          read the inputs (and the --month) as Hebrew dates\n"
    "      --millennium N    a Hebrew year without its thousands letter is in the Nth\n"
    "                        millennium, 1 to 24 (default 6: the years 5000 to 5999)\n"
    "      --month M         the month M as a grid of weeks from Sunday, Saturday in\n"
    "                        brackets, each day with its Gregorian day and Hebrew day\n"
    "                        numeral: YYYY-MM, or with --hebrew YEAR-MM (a month code)\n"
    "                        or a month name and year ('Adar II 5784')\n"
    "      --encoding E      utf-8 (default) or windows-1255 (the module's bytes unchanged)\n"
    "      --hex             the module's bytes in hexadecimal\n"
    "      --module PATH     the module to load (default: the one beside this program)\n"
    "      --info            what a host learns from the module\n"
    "      --version         this program's and the module's versions\n"
    "  -h, --help            this text\n"
    "\n"
    "The format shows the dates from 1 January 1582 to 29 Tishri 23761 (day counts\n"
    "-138061 to 6589335); for others the module writes asterisks and hebdate says\n"
    "so on standard error.\n"
    "\n"
    "examples\n"
    "  hebdate 2020-09-19 20240326 tomorrow\n"
    "  hebdate -w 12 today\n"
    "  hebdate --all-widths 2020-09-19\n"
    "  hebdate --days --hex 22177 -138061 nan\n"
    "  hebdate --hebrew '15 Nisan 5785' 5784-14-01 'ט\"ו בשבט תשפ\"ו'\n"
    "  hebdate --month 2026-12\n"
    "  hebdate --hebrew --month 5787-04\n"
    "  seq 0 99999 | hebdate --days -\n"
    "\n"
    "exit status: 0 done, 1 some inputs failed (or were outside the format's dates,\n"
    "or the output could not be written), 2 bad usage, 3 module not usable\n";

bool usage_error(const std::string& message) {
  std::fprintf(stderr, "hebdate: %s (hebdate --help lists the options)\n", message.c_str());
  return false;
}

namespace {

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A negative number ("-0.5", "-inf") is an input, not a cluster of options.
bool is_negative_number(std::string_view argument) {
  if (argument.size() < 2 || argument[0] != '-') return false;
  double value = 0;
  std::string ignored;
  return parse_day_count(argument, value, ignored);
}

enum option_code : int {
  code_input = 1,  // getopt_long's code for an input, in "-" mode
  code_width = 'w',
  code_help = 'h',
  code_hebrew = 'H',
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
};

constexpr option long_options[] = {
    {"width", required_argument, nullptr, code_width},
    {"no-validate", no_argument, nullptr, code_no_validate},
    {"all-widths", no_argument, nullptr, code_all_widths},
    {"days", no_argument, nullptr, code_days},
    {"hebrew", no_argument, nullptr, code_hebrew},
    {"millennium", required_argument, nullptr, code_millennium},
    {"month", required_argument, nullptr, code_month},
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
    const std::string_view name = argument.substr(2, argument.find('=') - 2);
    for (const option& o : long_options) {
      if (o.name != nullptr && std::string_view(o.name).starts_with(name) &&
          (code == 0 || code == o.val)) {
        return "--" + std::string(name);
      }
    }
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

bool parse_value(int code, std::string_view value, options& o) {
  std::string problem;
  switch (code) {
    case code_width:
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
      if (equal_ignoring_case(value, "utf-8") || equal_ignoring_case(value, "utf8")) {
        o.form = output_form::utf8;
      } else if (equal_ignoring_case(value, "windows-1255") ||
                 equal_ignoring_case(value, "cp1255")) {
        o.form = output_form::windows_1255;
      } else {
        return usage_error("encoding " + quoted(value) + ": not utf-8 or windows-1255");
      }
      return true;
    case code_month:
      o.month = std::string(value);
      o.month_view = true;
      return true;
    case code_module:
      o.module_path = std::string(value);
      return true;
    default:
      return usage_error("unknown option code " + std::to_string(code));
  }
}

}  // namespace

bool parse_arguments(int argc, char** argv, options& o) {
  // getopt_long reads a copy in which negative numbers start with a blank,
  // so that it passes them on as inputs; trimming takes the blank off again.
  std::vector<std::string> arguments(argv, argv + argc);
  std::vector<char*> pointers;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0 && is_negative_number(arguments[i])) arguments[i].insert(0, 1, ' ');
    pointers.push_back(arguments[i].data());
  }
  pointers.push_back(nullptr);
  char** const args = pointers.data();

  bool hex = false;
  opterr = 0;
  optind = 1;
  for (;;) {
    const int code = getopt_long(argc, args, short_options, long_options, nullptr);
    if (code == -1) break;
    switch (code) {
      case code_input:
        o.inputs.emplace_back(trimmed(optarg));
        break;
      case code_help:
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
        o.kind = input_kind::day_counts;
        break;
      case code_hebrew:
        o.kind = input_kind::hebrew_dates;
        break;
      case code_hex:
        hex = true;
        break;
      case ':':
        return usage_error("option " + option_name(argv[optind - 1], optopt) + " needs a value");
      case '?': {
        const std::string name = option_name(argv[optind - 1], optopt);
        if (name.starts_with("--") && takes_no_value(name.substr(2)) &&
            std::strchr(argv[optind - 1], '=') != nullptr) {
          return usage_error("option " + name + " takes no value");
        }
        return usage_error("unknown option " + name);
      }
      default:
        if (!parse_value(code, trimmed(optarg), o)) return false;
        break;
    }
  }
  for (int i = optind; i < argc; ++i) o.inputs.emplace_back(trimmed(args[i]));  // after "--"

  if (hex) o.form = output_form::hex;
  if (!o.validate && o.width < 1) {
    return usage_error("width " + std::to_string(o.width) +
                       ": without validation the module needs a width of at least 1");
  }
  if (!o.validate && o.width > largest_unvalidated_width) {
    return usage_error("width " + std::to_string(o.width) + ": without validation at most " +
                       std::to_string(largest_unvalidated_width));
  }
  if (o.month_view) {
    if (!o.inputs.empty()) return usage_error("--month takes no inputs");
    if (o.all_widths || hex || o.kind == input_kind::day_counts) {
      return usage_error(
          "--month shows fields of width 24 as text: no --all-widths, --hex or --days");
    }
  }
  return true;
}

}  // namespace qorvelin::tools
