/*
 * Turns argv into an `options` value, or prints a message on standard error and returns false.
 * Negative numbers are first blanked in a copy, so that getopt_long hands them over as inputs; its
 * loop stores values in `options` and notes in a bit set what was given. Only after the loop are
 * the options weighed together: the input kind is settled, "-3" and +FORMAT leave the inputs, a
 * view claims its month or year, and -d supplies its texts. The conflict table and the last checks
 * run on that state, and a default input is added at the end.
 */
#include "tools/program/command_line.hpp"

#include <getopt.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include "tools/reading/gregorian_reading.hpp"
#include "tools/reading/relative_reading.hpp"
#include "tools/text/quoting.hpp"

namespace qorvelin::tools {

// The limits and defaults are typed out here, not built from the constants the code checks
// against, such as last_millennium. A changed limit, or a new entry in long_options, has to be
// written into this text as well.
const char usage_text[] =
    "Usage: hebdate [OPTION]... [+FORMAT] [INPUT]...\n"
    "  or:  hebdate [--hebrew] [-3] [-M] [-c N] --month [[MONTH] YEAR]\n"
    "  or:  hebdate [--hebrew] [-M] [-c N] --year [YEAR]\n"
    "  or:  hebdate [--hebrew] [-M] --html (--month | -3 | --year) [MONTH|YEAR]\n"
    "Writes dates of the fixed Hebrew calendar in Hebrew letters, one field a line,\n"
    "by loading the HEBDATE format module and asking it for each input as a host\n"
    "does.\n"
    "\n"
    "Inputs (none: today):\n"
    "  YYYY-MM-DD, YYYY/M/D, YYYYMMDD\n"
    "                        a proleptic Gregorian date, the year of 4 or 5 digits,\n"
    "                        the month and day of 1 or 2 with - or / throughout\n"
    "  YYYY-MM-DD HH:MM[:SS], YYYY-MM-DDTHH:MM[:SS]\n"
    "                        a local date and time; with Z, +hh, +hhmm or +hh:mm\n"
    "                        after it an instant, whose date is the one the local\n"
    "                        time zone (TZ) shows then\n"
    "  @SECONDS              the instant SECONDS after 1970-01-01 00:00 UTC\n"
    "  14 Jun 1985, Jun 14 1985, June 14, 1985\n"
    "                        English month names, in any case\n"
    "  06/14/1985, 14/06/1985, 14.6.1985\n"
    "                        the year last, month or day first where only one\n"
    "                        reading is a date (06/07/2025 is refused: give\n"
    "                        --input-format); with dots, day first\n"
    "  now, today, yesterday, tomorrow\n"
    "                        the local date and time, or a day before or after it\n"
    "  3 days ago, +2 weeks, next friday, last month, 2025-01-31 +1 month\n"
    "                        date's relative items (days, weeks, months, years,\n"
    "                        hours...), alone or after a date\n"
    "  -                     one input a line from standard input, one line out for\n"
    "                        each, in order (empty for a line that fails)\n"
    "A date-time's Hebrew date is its civil date's: the day begins at midnight.\n"
    "Blanks and tabs around an input are ignored. With --days every input is a host\n"
    "day count instead: days since 1960-01-01, any double (22177, -0.5, 1e9, nan,\n"
    "-inf).\n"
    "\n"
    "Hebrew dates (--hebrew; each gives its Gregorian date, day count and field):\n"
    "  5785-07-15, 5785/7/15 year, month code and day\n"
    "  15 Nisan 5785         a month name in Latin or Cyrillic letters, in any case:\n"
    "                        as hebcal writes it in any of its languages (Sh'vat,\n"
    "                        Teves, Tischrei), or a common spelling (Tishrei,\n"
    "                        Cheshvan, Adar I, Adar1, Adar-II); also Nisan 15, 5785\n"
    "                        and Sunday 15 Nisan 5785\n"
    "  Hebrew text           the Hebrew letters as hebdate writes them, in UTF-8 or\n"
    "                        Windows-1255, with ' and \" or the Hebrew geresh and\n"
    "                        gershayim (U+05F3, U+05F4), with or without the weekday\n"
    "  a line of hebcal -d   1/1/2025 1st of Tevet, 5785 (-e: 1.1.2025, day first)\n"
    "  or of hdate           Friday, 1 January 2027, followed by the Hebrew date; the\n"
    "                        two dates must name one day\n"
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
    "  -d, --date STRING     STRING is the one input, whatever it starts with\n"
    "                        (-d '+1 day'); several -d are several inputs\n"
    "  -f, --file FILE       one input a line from FILE (- for standard input), as\n"
    "                        from standard input; with --field, its field N\n"
    "      --input-format FMT\n"
    "                        read every input by FMT's strptime conversions\n"
    "                        (%d/%m/%Y, %d.%m.%y %H:%M, %b %d %Y, %z...) alone\n"
    "      --days            read the inputs as host day counts\n"
    "  -H, --hebrew          read the inputs (and the --month) as Hebrew dates\n"
    "      --millennium N    the millennium of a Hebrew year written without its\n"
    "                        thousands letter, 1 to 24 (default 6: 5000 to 5999)\n"
    "      --month [MONTH]   the month as a grid of weeks (below): YYYY-MM, or with\n"
    "                        --hebrew YEAR-MM with a month code, or a month and year\n"
    "                        as in a date (Adar II 5784); or MONTH YEAR as cal\n"
    "                        takes them (12 2026, or with --hebrew 7 5785); a year\n"
    "                        alone shows the year; without one, or with today,\n"
    "                        the current month\n"
    "  -3                    the months before and after it as well\n"
    "  -y, --year [YEAR]     the twelve months of a year; with --hebrew the 12 or\n"
    "                        13 months of a Hebrew year\n"
    "  -c, --columns N       months a row for -3 and --year: N, or auto for as many\n"
    "                        as fit the width (default: as many as fit, at most 3)\n"
    "  -M, --monday          weeks from Monday to Sunday\n"
    "      --color[=WHEN]    mark today in reverse video: always (the default of\n"
    "                        --color alone), never, or auto (when standard output\n"
    "                        is a terminal, TERM is not dumb and NO_COLOR is not\n"
    "                        set; the default)\n"
    "      --field N         convert field N of each line of standard input and write\n"
    "                        the line back with it replaced, every other byte as\n"
    "                        it was; RFC 4180 quotes are read and written; the\n"
    "                        date without the field's blanks unless -w is given,\n"
    "                        an empty or blank cell kept as it came\n"
    "      --delimiter C     the fields' delimiter, default tab (',' for CSV)\n"
    "      --append          with --field, add the converted field as a last one\n"
    "      --header          with --field, pass the first line through\n"
    "      --visual          Hebrew in visual order, for a screen that shows text\n"
    "                        left to right as it comes (the Windows console, xterm,\n"
    "                        tmux): each line, or each day of a month view, as a\n"
    "                        bidirectional display shows it; the default on a\n"
    "                        Windows console\n"
    "      --logical         Hebrew in logical order, as stored and as a\n"
    "                        bidirectional display wants it; the default for a file,\n"
    "                        a pipe and a terminal other than the Windows console\n"
    "      --html            with --month, -3 or --year, the months as one web page\n"
    "                        in UTF-8, to view or print (a year on one landscape\n"
    "                        page); today marked unless --color=never\n"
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
    "+FORMAT, before or after the inputs: each line is FORMAT instead of the field,\n"
    "as date +FORMAT writes it, with the conversions of the Hebrew date:\n"
    "  %d %e %m %Y %y %C     day, blank-padded day, month code, year, year less its\n"
    "                        thousands (785), the thousands (5)\n"
    "  %F %D                 %Y-%m-%d (read back by --hebrew), %d/%m/%y\n"
    "  %A %a                 Hebrew weekday name, and its letter with a geresh\n"
    "  %B %b %h              Hebrew month name (Adar II: two words)\n"
    "  %x %c                 the day, bet and the month's name, the year: %Od, %B\n"
    "                        and %OY; and %A %x %T\n"
    "  %j %u %w              day of the Hebrew year, weekday 1 to 7 and 0 to 6, both\n"
    "                        from Sunday\n"
    "  %U %W                 week of the Hebrew year from its first Sunday, Monday\n"
    "  %V %G %g              week by its Shabbat, 01 ending at the year's first;\n"
    "                        the Hebrew year of that Shabbat, less its thousands\n"
    "  %q                    season: 1 from Tishri, 2 Tevet, 3 Nisan, 4 Tammuz\n"
    "  %Od %Om %OY %Oy       Hebrew numerals: day, month, year, year without its\n"
    "                        thousands letter (years ending in 15 and 16 with tet,\n"
    "                        as people write them; the field has yod)\n"
    "  %EA %EB               Latin weekday and month names: Sunday, Nisan\n"
    "the time of the input, as date writes it (a date alone: local midnight):\n"
    "  %H %I %k %l %M %S %N %p %P %r %R %T %X %s %z %:z %::z %:::z %Z\n"
    "and:\n"
    "  %:X                   the Gregorian date's conversion X, for every X above\n"
    "                        but z (years 1 to 9999): %:F 2025-04-13\n"
    "  %n %t %%              newline, tab, percent sign\n"
    "Flags between % and the modifier, as in %-:d: - no padding, _ blanks, 0 zeros,\n"
    "+ zeros and a sign on a long year, ^ upper case, # opposite case; then a width.\n"
    "Any other conversion is written as it stands.\n"
    "\n"
    "Month view: weeks from Sunday to Saturday, Saturday in brackets, each day with\n"
    "its Gregorian day and Hebrew day numeral, under the month's name and year and\n"
    "the months and years of the other calendar that it spans; 56 columns a month\n"
    "of UTF-8 (or Windows-1255), the Hebrew text in logical order. Each heading and\n"
    "each day starts with a left-to-right mark (U+200E), so the view reads the same\n"
    "through a bidirectional display such as fribidi. With --visual each heading and\n"
    "each day is in visual order in its place, without the marks: the weeks still\n"
    "run from Sunday on the left, as that display shows them. -3 and --year set as\n"
    "many months side by side as fit the width, at most three: 2 from 114 columns,\n"
    "3 from 172. The width is the terminal's, else COLUMNS, else 80. Days outside the\n"
    "format's dates are left out, and hebdate says so on standard error.\n"
    "\n"
    "The format shows the dates from 1 January 1582 to 29 Tishri 23761 (day counts\n"
    "-138061 to 6589335). For other dates the module writes asterisks, and hebdate\n"
    "says so on standard error.\n"
    "\n"
    "Examples:\n"
    "  hebdate 2020-09-19 20240326 tomorrow    three days at width 24\n"
    "  hebdate -w 12 today                     today in the short numeric layout\n"
    "  hebdate -d 'next friday'                the date of next Friday\n"
    "  hebdate '1985-06-14 23:30Z' 14/06/1985  an instant, and a date day first\n"
    "  hebdate -f dates.txt                    the dates of a file, one a line\n"
    "  hebdate --all-widths 2020-09-19         one date at every width\n"
    "  hebdate --days --hex 22177 nan          day counts, the module's bytes in hex\n"
    "  hebdate -H '15 Nisan 5785' 5784-14-01   the Gregorian dates of Hebrew ones\n"
    "  hebdate --month 2026-12                 December 2026 with its Hebrew days\n"
    "  hebdate -H --month 5787-04              Tevet 5787 with its Gregorian days\n"
    "  hebdate --field 2 --delimiter , <a.csv  the dates of column 2 of a CSV file\n"
    "  hebdate -3 -M                           three months, weeks from Monday\n"
    "  hebdate -H --year 5784                  the 13 months of the leap year 5784\n"
    "  hebdate --html --year 2026 >2026.html   a year's calendar to print\n"
    "  hebdate '+%d %EB %Y' -H 5785-07-15      15 Nisan 5785\n"
    "\n"
    "Exit status: 0 done, 1 some inputs failed or were outside the format's dates,\n"
    "or the output could not be written, 2 bad usage, 3 module not usable.\n";

// The result is false in all cases, so a caller can print the message and fail in one `return
// usage_error(...)`. The message goes through "%s", which keeps a percent sign in quoted user text
// from being read as a conversion.
bool usage_error(const std::string& message) {
  std::fprintf(stderr, "hebdate: %s (hebdate --help lists the options)\n", message.c_str());
  return false;
}

namespace {

// Folds the ASCII letters alone, without the locale, so "UTF-8" and "utf-8" match while bytes
// above 0x7F have to be identical.
bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A negative number ("-0.5", "-inf") or relative date ("-3 days") is an
// input, not a cluster of options.
bool is_negative_number(std::string_view argument) {
  if (argument.size() < 2 || argument[0] != '-') return false;
  double value = 0;
  std::string ignored;
  return parse_day_count(argument, value, ignored) ||
         (argument[1] >= '0' && argument[1] <= '9' && has_relative_items(argument));
}

// The codes getopt_long returns. An option with a short form uses its letter, so that -w and
// --width arrive in the same case of the switch.
enum option_code : int {
  code_input = 1,  // getopt_long's code for an input, in "-" mode
  code_width = 'w',
  code_help = 'h',
  code_hebrew = 'H',
  code_date = 'd',
  code_file = 'f',
  code_three_months = '3',
  code_monday = 'M',
  code_year = 'y',
  code_columns = 'c',
  // Options with a long form only are numbered from 256, above the values of a character, so that
  // they cannot meet a short option's letter or the '?' and ':' of getopt_long.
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
  code_field,
  code_delimiter,
  code_append,
  code_header,
  code_color,
  code_marks,
  code_visual,
  code_logical,
  code_html,
  code_input_format,
};

// The null third column makes getopt_long return the fourth as its result. An optional value is
// taken only when attached: "--month=2026-12" fills optarg, while "--month 2026-12" leaves the
// month to arrive as an input, which take_view_operands picks up. The row of nulls ends the table
// for getopt_long, and the loops over the table must test for it before they read a name.
constexpr option long_options[] = {
    {"help", no_argument, nullptr, code_help},
    {"width", required_argument, nullptr, code_width},
    {"no-validate", no_argument, nullptr, code_no_validate},
    {"all-widths", no_argument, nullptr, code_all_widths},
    {"days", no_argument, nullptr, code_days},
    {"hebrew", no_argument, nullptr, code_hebrew},
    {"date", required_argument, nullptr, code_date},
    {"file", required_argument, nullptr, code_file},
    {"input-format", required_argument, nullptr, code_input_format},
    {"millennium", required_argument, nullptr, code_millennium},
    {"month", optional_argument, nullptr, code_month},
    {"year", optional_argument, nullptr, code_year},
    {"monday", no_argument, nullptr, code_monday},
    {"columns", required_argument, nullptr, code_columns},
    {"color", optional_argument, nullptr, code_color},
    {"marks", required_argument, nullptr, code_marks},
    {"visual", no_argument, nullptr, code_visual},
    {"logical", no_argument, nullptr, code_logical},
    {"html", no_argument, nullptr, code_html},
    {"encoding", required_argument, nullptr, code_encoding},
    {"hex", no_argument, nullptr, code_hex},
    {"module", required_argument, nullptr, code_module},
    {"field", required_argument, nullptr, code_field},
    {"delimiter", required_argument, nullptr, code_delimiter},
    {"append", no_argument, nullptr, code_append},
    {"header", no_argument, nullptr, code_header},
    {"info", no_argument, nullptr, code_info},
    {"version", no_argument, nullptr, code_version},
    {nullptr, 0, nullptr, 0},
};
// "-": inputs come back in order as code 1; ":": a missing value is ':'.
constexpr char short_options[] = "-:hHw:3Myc:d:f:";

// The option as the user wrote it, for a message about it. getopt_long leaves
// `optind` on the argument after the one at fault, except inside a cluster of
// short options ("-xH"), so the argument before is the long option only when
// its name fits the code getopt_long reports.
std::string option_name(std::string_view argument, int code) {
  if (argument.starts_with("--")) {
    // Without an '=' find returns npos, and npos - 2 is still far beyond any length, so substr
    // takes the rest of the argument. "--width=x" gives "width".
    const std::string_view name = argument.substr(2, argument.find('=') - 2);
    for (const option& o : long_options) {
      // A prefix is enough because getopt_long accepts abbreviations. The code has to agree as
      // well, unless it is 0, which getopt_long leaves for a long name it does not know.
      if (o.name != nullptr && std::string_view(o.name).starts_with(name) &&
          (code == 0 || code == o.val)) {
        return "--" + std::string(name);
      }
    }
    if (code == 0) return std::string(argument);
  }
  // For a cluster such as "-Hx" the letter at fault is named alone: "-x".
  return std::string("-") + static_cast<char>(code);
}

// "'--help' '--hebrew' '--hex'" when `argument` abbreviates more than one
// long option and names none exactly, else "".
std::string ambiguity(std::string_view argument) {
  if (!argument.starts_with("--")) return "";
  const std::string_view name = argument.substr(2, argument.find('=') - 2);
  std::string candidates;
  int count = 0;
  for (const option& o : long_options) {
    if (o.name == nullptr || !std::string_view(o.name).starts_with(name)) continue;
    // An exact name wins over longer names that begin with it, so the candidates gathered so far
    // are dropped.
    if (name == o.name) return "";
    candidates += std::string(count++ > 0 ? " " : "") + "'--" + o.name + "'";
  }
  // One match is no ambiguity: the argument is then at fault in another way, and read_arguments
  // goes on to its other messages. "--da" matches two names and gives "'--days' '--date'".
  return count > 1 ? candidates : "";
}

// Compares the full name. read_arguments uses it to tell a value given to a plain option, as in
// "--hex=1", from an unknown option.
bool takes_no_value(std::string_view long_name) {
  for (const option& o : long_options) {
    if (o.name != nullptr && o.has_arg == no_argument && long_name == o.name) return true;
  }
  return false;
}

// Converts the value of one option and stores it in `o`, or prints a message and returns false.
// Each case tests a value on its own; how options go together is left to check_conflicts. The
// callers trim the text first, which also removes the blank that blank_negative_numbers puts
// before a value, such as the -5 of "-w -5".
bool parse_value(int code, std::string_view value, options& o) {
  std::string problem;
  switch (code) {
    case code_width:
      // Zero, negative and large widths are accepted here if they fit 32 bits. Only with
      // --no-validate does check_unvalidated_width limit them, once the loop has seen the whole
      // command line.
      if (!parse_int32(value, o.width, problem)) {
        return usage_error("width " + quoted(value) + ": " + problem);
      }
      o.width_given = true;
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
    case code_color:  // GNU's words for it
      if (value == "always" || value == "yes" || value == "force") {
        o.color = color_when::always;
      } else if (value == "never" || value == "no" || value == "none") {
        o.color = color_when::never;
      } else if (value == "auto" || value == "tty" || value == "if-tty") {
        o.color = color_when::terminal;
      } else {
        return usage_error("color " + quoted(value) + ": not always, never or auto");
      }
      return true;
    case code_field:
      if (!parse_int32(value, o.field, problem)) {
        return usage_error("field " + quoted(value) + ": " + problem);
      }
      // With 0 refused, parse_arguments can read a nonzero o.field as a sign that --field was
      // given.
      if (o.field < 1) return usage_error("field " + quoted(value) + ": fields count from 1");
      return true;
    case code_columns:  // as cal(1): a count of months, or auto
      if (value == "auto") {
        o.columns = columns_as_fit;
        return true;
      }
      // Text that is no number, a number beyond 32 bits and one below 1 share a message, so
      // `problem` is not shown.
      if (!parse_int32(value, o.columns, problem) || o.columns < 1) {
        return usage_error("columns " + quoted(value) + ": not a count of months from 1, or auto");
      }
      return true;
    case code_marks:
      if (value != "ascii" && value != "hebrew") {
        return usage_error("marks " + quoted(value) + ": not ascii or hebrew");
      }
      o.hebrew_marks = value == "hebrew";
      return true;
    // Reached only by a code without a case above, so an option added to long_options needs a case
    // here or in read_arguments.
    default:
      return usage_error("unknown option code " + std::to_string(code));
  }
}

// One byte, which is neither a quote nor a line end: those would make the
// fields of a line ambiguous. An ASCII one, as a byte above 0x7F is part of
// a character, another in UTF-8 output than in the Windows-1255 fields.
bool parse_delimiter(std::string_view value, options& o) {
  // The size is tested first, so value[0] is not read from an empty text. A letter such as é is
  // two bytes in UTF-8 and fails here; an accented letter in a one-byte encoding fails the next
  // test.
  if (value.size() != 1 || value[0] == '"' || value[0] == '\r' || value[0] == '\n') {
    return usage_error("delimiter " + quoted(value) +
                       ": not one character other than a quote or a line end");
  }
  if ((static_cast<unsigned char>(value[0]) & 0x80) != 0) {
    return usage_error("delimiter " + quoted(value) + ": not an ASCII character");
  }
  o.delimiter = value[0];
  return true;
}

// What the command line gave, as the getopt_long loop found it, before any
// option is weighed against another.
enum given : std::uint32_t {
  given_days = 1U << 0,
  given_hebrew = 1U << 1,
  given_millennium = 1U << 2,
  given_hex = 1U << 3,
  given_encoding = 1U << 4,
  given_marks = 1U << 5,
  given_format = 1U << 6,
  given_month = 1U << 7,  // --month
  given_three = 1U << 8,  // -3
  given_year = 1U << 9,   // --year
  given_monday = 1U << 10,
  given_width = 1U << 11,
  given_all_widths = 1U << 12,
  given_field = 1U << 13,
  given_delimiter = 1U << 14,
  given_append = 1U << 15,
  given_header = 1U << 16,
  given_inputs = 1U << 17,        // an input besides a view's month or year
  given_other_inputs = 1U << 18,  // an input other than -
  given_info = 1U << 19,
  given_visual = 1U << 20,  // --visual, not undone by a later --logical
  given_html = 1U << 21,
  given_columns = 1U << 22,  // -c
  // Clear of the bits the visual order's options take (19 to 21).
  given_date = 1U << 23,  // -d
  given_file = 1U << 24,  // -f
  given_input_format = 1U << 25,
};
// Any one of these bits makes the run a month view; the conflict rows use the mask both to demand
// a view and to rule one out.
constexpr std::uint32_t given_view = given_month | given_three | given_year;

// What the loop learns that has no place in `options`. parse_arguments passes it through the later
// steps, which add to the flags.
struct given_arguments {
  std::uint32_t flags = 0;
  // Counted, since a flag cannot show that --month or --year came twice, which parse_arguments
  // refuses.
  int month_count = 0, year_count = 0;
  // The positions hold only as long as o.inputs grows at its end, so reread_dash_threes has to use
  // them before another step erases an input.
  std::vector<std::size_t> dash_threes;  // where in o.inputs an argument "-3" went
  std::vector<std::string> dates;        // -d's, as typed
};

// The first part: the getopt_long loop, each option into `o` or `given`.
// False after a message, for an option that is unknown, ambiguous, missing
// its value or given a bad one.
bool read_arguments(int argc, char** argv, char** args, options& o, given_arguments& given) {
  // An input as typed, without the blank blank_negative_numbers gave it.
  const auto as_typed = [&](const char* argument) {
    for (int i = 0; i < argc; ++i) {
      // Compares addresses, not text: optarg is the very pointer in `args` when the argument
      // stands alone, so two equal arguments are not confused. A value attached to its option, as
      // in "--date=2026-12-05", points into the middle of an argument; it is not found and is
      // returned as it is.
      if (args[i] == argument) return std::string(argv[i]);
    }
    return std::string(argument);
  };
  // The +FORMAT among them is taken out once the options are known.
  const auto add_operand = [&](const char* operand) { o.inputs.push_back(as_typed(operand)); };
  // getopt_long's own messages are switched off, as the '?' and ':' cases below write them in this
  // program's form.
  opterr = 0;
  optind = 1;
  for (;;) {
    const int code = getopt_long(argc, args, short_options, long_options, nullptr);
    if (code == -1) break;
    switch (code) {
      case code_input:
        // The copy holds " -3" both for a blanked "-3" and for a " -3" typed with its blank; argv
        // tells them apart, at optind - 1 because optind is already on the next argument. The
        // position is recorded before add_operand appends, so it is the index the input is about
        // to get.
        if (std::strcmp(optarg, " -3") == 0 && std::strcmp(argv[optind - 1], "-3") == 0) {
          given.dash_threes.push_back(o.inputs.size());
        }
        add_operand(optarg);  // getopt_long's optarg is the argument itself
        break;
      case code_help:
        // Only noted: the scan goes on, so a bad option after --help is still refused.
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
        given.flags |= given_all_widths;
        break;
      case code_days:
        // Only flagged: the kind is chosen in parse_arguments, when it is known whether --hebrew
        // was given too.
        given.flags |= given_days;
        break;
      case code_hebrew:
        given.flags |= given_hebrew;
        break;
      case code_hex:
        given.flags |= given_hex;
        break;
      case ':':  // a value missing, or (mingw-w64) one given to an option without
      case '?': {
        // getopt_long returns '?' for an ambiguous name as for an unknown one, so this is tested
        // first to list the candidates.
        if (const std::string candidates = ambiguity(argv[optind - 1]); !candidates.empty()) {
          const std::string_view argument = argv[optind - 1];
          std::fprintf(stderr, "hebdate: option '%s' is ambiguous; possibilities: %s\n",
                       std::string(argument.substr(0, argument.find('='))).c_str(),
                       candidates.c_str());
          return false;
        }
        const std::string name = option_name(argv[optind - 1], optopt);
        // A known option that takes no value but was written with an '=' gets a message of its
        // own; "--hex=1" would otherwise be called unknown.
        if (name.starts_with("--") && takes_no_value(name.substr(2)) &&
            std::strchr(argv[optind - 1], '=') != nullptr) {
          return usage_error("option " + name + " takes no value");
        }
        return usage_error(code == ':' ? "option " + name + " needs a value"
                                       : "unknown option " + name);
      }
      case code_date:  // one input, whatever it starts with
        // A text such as "-3 days" has a blank in front in the copy; as_typed gives back the form
        // without it.
        given.dates.push_back(as_typed(optarg));
        given.flags |= given_date;
        break;
      case code_file:
        // An empty name would look like no -f at all to parse_arguments, which tests input_file
        // for emptiness before it adds a default input.
        if (*optarg == '\0') return usage_error("option -f needs a file, not \"\"");
        o.input_file = optarg;
        given.flags |= given_file;
        break;
      case code_input_format:
        if (*optarg == '\0') return usage_error("option --input-format needs a format, not \"\"");
        o.input_format = optarg;
        given.flags |= given_input_format;
        break;
      case code_module:
        if (*optarg == '\0') return usage_error("option --module needs a path, not \"\"");
        o.module_path = optarg;
        break;
      case code_delimiter:  // untrimmed: a tab is a delimiter
        if (!parse_delimiter(optarg, o)) return false;
        given.flags |= given_delimiter;
        break;
      case code_append:
        o.append = true;
        given.flags |= given_append;
        break;
      case code_header:
        o.header = true;
        given.flags |= given_header;
        break;
      // The month or year of a view may follow as its one input, as in
      // "--month 2026-12"; without one the view is of today's.
      case code_month:
      case code_year:
        // Both options keep their text in o.month, which works because the conflict table refuses
        // --year beside --month. Without an attached value o.month stays as it is, and
        // take_view_operands may fill it.
        given.flags |= code == code_year ? given_year : given_month;
        ++(code == code_year ? given.year_count : given.month_count);
        if (optarg != nullptr) o.month = trimmed(optarg);
        break;
      case code_three_months:
        o.three_months = true;
        given.flags |= given_three;
        break;
      case code_monday:
        o.monday_first = true;
        given.flags |= given_monday;
        break;
      // The last of the two counts, so that --logical undoes an earlier
      // --visual (an alias, say).
      case code_visual:
      case code_logical:
        // No flag is set yet: it is derived after the loop from the order that won, so "--visual
        // --logical" counts as no --visual.
        o.order = code == code_visual ? text_order::visual : text_order::logical;
        break;
      case code_html:
        o.html = true;
        given.flags |= given_html;
        break;
      case code_color:
        // A bare --color means always; "--color=" has an empty value, not a null one, and goes to
        // parse_value, which refuses it.
        if (optarg == nullptr) {
          o.color = color_when::always;
        } else if (!parse_value(code, trimmed(optarg), o)) {
          return false;
        }
        break;
      default:
        // The codes that get here all require a value, so optarg is not null. A flag is set only
        // after its value was accepted.
        if (!parse_value(code, trimmed(optarg), o)) return false;
        if (code == code_width) given.flags |= given_width;
        if (code == code_millennium) given.flags |= given_millennium;
        if (code == code_encoding) given.flags |= given_encoding;
        if (code == code_marks) given.flags |= given_marks;
        if (code == code_field) given.flags |= given_field;
        if (code == code_columns) given.flags |= given_columns;
        break;
    }
  }
  // getopt_long stops at "--" and leaves optind on the argument after it. A "-3" found there is
  // not recorded in dash_threes, so it remains an input.
  for (int i = optind; i < argc; ++i) add_operand(args[i]);  // after "--"
  if (o.info) given.flags |= given_info;
  if (o.order == text_order::visual) given.flags |= given_visual;
  return true;
}

// The argv adjustments, each for its own reason.

// A negative number ("-0.5", "-inf") is an input, not a cluster of options:
// getopt_long reads a copy in which each starts with a blank, so that it
// passes them on as inputs, and trimming takes the blank off again.
std::vector<std::string> blank_negative_numbers(int argc, char** argv) {
  std::vector<std::string> arguments(argv, argv + argc);
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (is_negative_number(arguments[i])) arguments[i].insert(0, 1, ' ');
  }
  return arguments;
}

// "-3" is the day count -3 with --days, elsewhere the three-month view: the
// blanked copy made it an input, which is taken back as the option.
void reread_dash_threes(options& o, given_arguments& given) {
  if (o.kind == input_kind::day_counts || given.dash_threes.empty()) return;
  // From the last position to the first, so that an erased input does not move the ones still to
  // be erased.
  for (auto at = given.dash_threes.rbegin(); at != given.dash_threes.rend(); ++at) {
    o.inputs.erase(o.inputs.begin() + static_cast<std::ptrdiff_t>(*at));
  }
  o.three_months = true;
  given.flags |= given_three;
}

// A month and a year in cal(1)'s order, as two words: the month in one or
// two digits or as a name (no digits), the year in digits.
bool month_and_year(std::string_view month, std::string_view year) {
  if (month.empty() || !all_digits(year)) return false;
  if (all_digits(month)) return month.size() <= 2;
  return month.find_first_of("0123456789") == std::string_view::npos;
}

// The month or year of a view may come as its inputs, as cal(1) takes them:
// one ("--month 2026-12", "-y 2027": getopt_long leaves an optional value
// apart), or a month and a year ("--month 12 2026", "-3 12 2026", also
// "--month=12 2026"), read as one text "12 2026". A year alone for --month
// or -3 ("--month 2026") shows the year, as "cal 2026" does.
void take_view_operands(options& o, const given_arguments& given) {
  if (!o.month_view) return;
  const bool year = (given.flags & given_year) != 0;
  if (o.month.empty() && o.inputs.size() == 1) {
    o.month = trimmed(o.inputs.front());
    o.inputs.clear();
  } else if (!year && o.month.empty() && o.inputs.size() == 2 &&
             month_and_year(trimmed(o.inputs[0]), trimmed(o.inputs[1]))) {
    o.month = std::string(trimmed(o.inputs[0])) + " " + std::string(trimmed(o.inputs[1]));
    o.inputs.clear();
  } else if (!year && o.inputs.size() == 1 && month_and_year(o.month, trimmed(o.inputs[0]))) {
    // The attached form: "--month=12 2026" has left "12" in o.month and "2026" as the one input.
    o.month += " " + std::string(trimmed(o.inputs[0]));
    o.inputs.clear();
  }
  // Digits alone are a year: "--month 2026" turns into the year view, and for "-3 2026" the three
  // months are dropped. given_year stays unset, so the conflict rows on --year do not apply.
  if (!year && all_digits(o.month)) {
    o.year_view = true;
    o.three_months = false;
  }
}

// An operand that starts with + is the +FORMAT, before the inputs or after
// them, as date takes it among its options; with --days, not one that is a
// day count ("+22177").
bool is_format_operand(const options& o, const std::string& operand) {
  double value = 0;
  std::string ignored;
  return operand.starts_with('+') &&
         !(o.kind == input_kind::day_counts && parse_day_count(trimmed(operand), value, ignored));
}

// Takes the first match and returns at once, which the erase requires as well, since it
// invalidates the iterator. A second +FORMAT stays among the inputs for check_plus_operands to
// refuse. The texts of -d are not in o.inputs yet, so "-d '+1 day'" cannot be taken for a format.
void take_format_operand(options& o, given_arguments& given) {
  for (auto at = o.inputs.begin(); at != o.inputs.end(); ++at) {
    if (is_format_operand(o, *at)) {
      o.format = std::move(*at);
      o.inputs.erase(at);
      given.flags |= given_format;
      return;
    }
  }
}

// -d and -f give the inputs, as for date: no operand beside them (but the
// +FORMAT). -d's texts are then the inputs, "-" and "+1 day" too.
bool take_date_options(options& o, given_arguments& given) {
  if ((given.flags & (given_date | given_file)) == 0) return true;
  if (!o.inputs.empty()) {
    return usage_error("extra operand " + quoted(o.inputs.front(), '\'') + " (" +
                       ((given.flags & given_date) != 0 ? "-d" : "-f") + " gives the inputs)");
  }
  given.flags |= given_inputs;
  if ((given.flags & given_date) == 0) return true;
  o.date_option = true;
  o.inputs = std::move(given.dates);
  given.flags |= given_other_inputs;
  return true;
}

// With --hebrew, relative items name no Hebrew date.
bool check_relative_inputs(const options& o) {
  if (o.kind != input_kind::hebrew_dates) return true;
  for (const std::string& input : o.inputs) {
    if (has_relative_items(input)) {
      return usage_error(quoted(input) + ": relative dates go without --hebrew");
    }
  }
  return true;
}

// One +FORMAT, as for date.
bool check_plus_operands(const options& o) {
  for (const std::string& input : o.inputs) {
    if (o.date_option) break;  // -d's text is a date, "+1 day" too
    if (is_format_operand(o, input)) return usage_error("extra operand " + quoted(input, '\''));
  }
  return true;
}

// The bounds depend on two options, --width and --no-validate, so they are tested after the loop,
// whichever came first.
bool check_unvalidated_width(const options& o) {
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

// Options that say opposite things, or one that goes only with another,
// refused whatever their order. A row is refused when any option of `one`
// was given and, for `excludes`, any of `other` too; for `needs`, none of
// `other`. The first row that applies gives the message.
enum class rule : std::uint8_t { excludes, needs };
struct conflict {
  std::uint32_t one;
  rule kind;
  std::uint32_t other;
  const char* message;
};
// Order matters where more than one row applies. "-d today --field 2" sets both given_date and
// given_other_inputs, and the row on -d comes first, so that the message names the option that was
// typed. A new row belongs before a more general one on the same option.
constexpr conflict conflicts[] = {
    {given_date, rule::excludes, given_file, "-d and -f give the inputs in two ways: give one"},
    {given_days, rule::excludes, given_hebrew,
     "--days and --hebrew read inputs in two ways: give one"},
    {given_input_format, rule::excludes, given_days | given_hebrew,
     "--input-format reads Gregorian dates: no --days or --hebrew"},
    {given_millennium, rule::needs, given_hebrew, "--millennium goes with --hebrew"},
    {given_hex, rule::excludes, given_encoding,
     "--hex and --encoding choose the output in two ways: give one"},
    {given_marks, rule::needs, given_format, "--marks goes with +FORMAT"},
    {given_year, rule::excludes, given_month | given_three,
     "--year shows a whole year: no --month or -3"},
    {given_monday, rule::needs, given_view, "-M is for --month, -3 and --year"},
    {given_columns, rule::needs, given_view, "-c is for -3 and --year"},
    {given_delimiter | given_append | given_header, rule::needs, given_field,
     "--delimiter, --append and --header go with --field"},
    {given_field, rule::excludes, given_date, "--field converts a file or standard input: no -d"},
    {given_field, rule::excludes, given_other_inputs,
     "--field converts standard input: no inputs but -"},
    {given_field, rule::excludes, given_all_widths,
     "--field writes one field a line: no --all-widths"},
    {given_format, rule::excludes, given_view | given_all_widths,
     "+FORMAT writes one text a date: no --month or --all-widths"},
    {given_year, rule::excludes, given_inputs, "--year takes no inputs besides the year"},
    {given_month, rule::excludes, given_inputs, "--month takes no inputs besides the month"},
    {given_three, rule::excludes, given_inputs, "-3 takes no inputs besides the month"},
    {given_visual, rule::excludes, given_hex | given_info | given_field,
     "--visual reorders text for a screen: no --hex, --info or --field, whose bytes are data"},
    {given_html, rule::needs, given_view, "--html writes a month view: give --month, -3 or --year"},
    {given_html, rule::excludes, given_hex | given_encoding | given_visual | given_columns,
     "--html writes a UTF-8 page in logical order, as wide as its window: no --hex, "
     "--encoding, --visual or -c"},
    {given_view, rule::excludes,
     given_all_widths | given_hex | given_days | given_width | given_field,
     "--month shows fields of width 24 as text: no --all-widths, --hex, --days, -w or --field"},
};

bool check_conflicts(std::uint32_t flags) {
  for (const conflict& c : conflicts) {
    const bool other = (flags & c.other) != 0;
    // --append without --field meets a `needs` row with `other` false, and --hex with --encoding
    // meets an `excludes` row with `other` true; both are refused.
    if ((flags & c.one) != 0 && (c.kind == rule::excludes ? other : !other)) {
      return usage_error(c.message);
    }
  }
  return true;
}

}  // namespace

// The steps depend on their order: the kind decides what "-3" and "+22177" mean, +FORMAT has to
// leave the inputs before a view counts them, and the view takes its operands before -d and the
// leftover ones are judged. It returns false as soon as a step has printed its message; `o` may
// then be partly filled.
bool parse_arguments(int argc, char** argv, options& o) {
  std::vector<std::string> arguments = blank_negative_numbers(argc, argv);
  std::vector<char*> pointers;
  // The pointers lead into the strings of `arguments`, which must be neither changed nor resized
  // while getopt_long works on them.
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  // argv ends in a null pointer by the rules of C++, and the copy keeps that form for getopt_long.
  pointers.push_back(nullptr);
  given_arguments given;
  if (!read_arguments(argc, argv, pointers.data(), o, given)) return false;

  const std::uint32_t flags = given.flags;
  // With both --days and --hebrew neither line applies; the kind keeps its default and the
  // conflict table refuses the pair. --hex beside --encoding is treated alike.
  if ((flags & given_days) != 0 && (flags & given_hebrew) == 0) o.kind = input_kind::day_counts;
  if ((flags & given_hebrew) != 0 && (flags & given_days) == 0) o.kind = input_kind::hebrew_dates;
  if ((flags & given_hex) != 0 && (flags & given_encoding) == 0) o.form = output_form::hex;
  reread_dash_threes(o, given);
  take_format_operand(o, given);
  o.year_view = (given.flags & given_year) != 0;
  // Read from given.flags and not from the copy in `flags`, as reread_dash_threes may have added
  // given_three since.
  o.month_view = (given.flags & given_view) != 0;
  take_view_operands(o, given);
  for (const std::string& input : o.inputs) {
    // Only what no earlier step consumed is left, so "--month 2026-12" raises neither flag. A lone
    // "-" raises the first but not the second, which is how --field accepts it.
    given.flags |= given_inputs;
    if (trimmed(input) != "-") given.flags |= given_other_inputs;
  }
  if (!take_date_options(o, given)) return false;

  if (given.month_count > 1) return usage_error("--month given twice: give one month");
  if (given.year_count > 1) return usage_error("--year given twice: give one year");
  // The table goes first and the chain stops at the first failure, so a single message is printed.
  if (!check_conflicts(given.flags) || !check_plus_operands(o) || !check_unvalidated_width(o) ||
      !check_relative_inputs(o)) {
    return false;
  }
  // Without inputs: standard input for --field, else today.
  if (!o.month_view && o.inputs.empty() && o.input_file.empty()) {
    o.inputs.emplace_back(o.field != 0 ? "-" : "today");
  }
  return true;
}

}  // namespace qorvelin::tools
