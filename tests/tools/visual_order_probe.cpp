// Each line of standard input in visual order on standard output, as
// visual_line gives it, or with --cell as visual_cell gives it: the unit as
// the comparison with the fribidi command sees it.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "tools/text/visual_order.hpp"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv) {
#if defined(_WIN32)
  // Bytes as they are: no line ends added or taken.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  const bool cells = argc > 1 && std::strcmp(argv[1], "--cell") == 0;
  std::string line;
  while (std::getline(std::cin, line)) {
    const std::string shown =
        cells ? qorvelin::tools::visual_cell(line) : qorvelin::tools::visual_line(line);
    std::cout << shown << '\n';
  }
  return std::cout.flush() ? 0 : 1;
}
