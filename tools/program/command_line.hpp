#pragma once
// hebdate's options and inputs, read with getopt_long.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/format_request.hpp"
#include "tools/reading/hebrew_millennium.hpp"
#include "tools/text/output_form.hpp"

namespace qorvelin::tools {

enum class input_kind { dates, day_counts, hebrew_dates };
// --color: when the month views mark today in reverse video.
enum class color_when { never, always, terminal };
// --visual, --logical: the order Hebrew text is written in; without either,
// the order the output's screen wants (console.hpp decides).
enum class text_order { screens, logical, visual };
// -c, --columns: how many months a row of -3 and --year holds. A count from
// 1 is taken as given, as cal(1) takes it, however wide the rows come out.
inline constexpr std::int32_t columns_up_to_three = 0;  // without -c: as many as fit, at most 3
inline constexpr std::int32_t columns_as_fit = -1;      // -c auto: as many as fit

// Without validation the module writes whatever width it is given; the
// program keeps that to a field it can hold.
inline constexpr std::int32_t largest_unvalidated_width = 4096;

struct options {
  std::int32_t width = hebdate_max_width;
  bool width_given = false;  // -w: --field then keeps the module's padding
  bool validate = true;
  bool all_widths = false;
  input_kind kind = input_kind::dates;
  output_form form = output_form::utf8;
  std::int32_t millennium = default_millennium;
  std::string format;         // +FORMAT as given, with its +; empty without it
  bool hebrew_marks = false;  // --marks hebrew
  std::string month;          // --month, -3: empty for the current month
  bool month_view = false;    // --month, -3 or --year
  bool three_months = false;
  bool year_view = false;  // --year (or a year alone for --month), with the year in `month`
  bool monday_first = false;
  std::int32_t columns = columns_up_to_three;  // -c
  color_when color = color_when::terminal;
  text_order order = text_order::screens;
  bool html = false;        // --html: the month view as a web page
  std::string module_path;  // UTF-8, as every argument
  std::int32_t field = 0;   // --field: the column of standard input's lines, 0 without
  char delimiter = '\t';
  bool append = false;  // the converted field added as a last one
  bool header = false;  // the first line is the column names
  bool help = false;
  bool info = false;
  bool version = false;
  std::vector<std::string> inputs;  // as typed
  bool date_option = false;         // -d: the inputs are dates, "-" too
  std::string input_file;           // -f: "-" for standard input; empty without
  std::string input_format;         // --input-format, as given; empty without
};

// --help. Its range of dates and widths are the module's (a test holds them
// to its header).
extern const char usage_text[];

// False after a message on standard error: a usage error (exit status 2).
bool parse_arguments(int argc, char** argv, options& o);

// "hebdate: MESSAGE (hebdate --help lists the options)" on standard error.
bool usage_error(const std::string& message);

}  // namespace qorvelin::tools
