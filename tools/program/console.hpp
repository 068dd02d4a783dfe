#pragma once
// The terminal hebdate writes to, settled once at the start of main: its
// streams as bytes, its arguments in UTF-8, and, on a Windows console, the
// output code page and the reading of escape sequences, both put back however
// the program ends (a console break included) by the one guard, `console`.
#include <cstddef>
#include <string>
#include <vector>

#include "tools/program/command_line.hpp"

namespace qorvelin::tools {

class console {
 public:
  // Standard input, output and error as bytes, with no line-end translation
  // either way; on Windows `argv` replaced by the wide command line in
  // UTF-8, as on Linux, where it is left as it is.
  console(int& argc, char**& argv);
  console(const console&) = delete;
  console& operator=(const console&) = delete;
  // The console's code page and mode as they were.
  ~console();

  // Output in UTF-8 on a Windows console shows as UTF-8; elsewhere nothing
  // to do.
  void show_utf8();
  // --color's decision: whether today is marked in reverse video. For auto,
  // when standard output is a terminal that shows it (a Windows console once
  // told to read escape sequences), TERM does not say it is a dumb one, and
  // NO_COLOR is not set to a text (no-color.org); always and never as given.
  bool marks_today(color_when when);
  // The columns the month views fit: standard output's terminal's (a
  // console's window), else COLUMNS when it is a count from 1, else 80, as
  // util-linux's cal(1) finds them.
  std::size_t width() const;

 private:
  std::vector<std::string> utf8_arguments_;
  std::vector<char*> argument_pointers_;
};

}  // namespace qorvelin::tools
