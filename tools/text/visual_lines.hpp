#pragma once
// visual_order.hpp's reordering for text on its way out, which is UTF-8 or
// the module's Windows-1255 bytes. The unit reorders UTF-8; Windows-1255 is
// read into UTF-8, reordered, and written back, which loses nothing: the
// reordering only leaves out the bidirectional marks, and adds no character.
#include <string>
#include <string_view>

namespace qorvelin::tools {

// One line, or one cell of a grid (visual_cell), of Windows-1255 bytes.
std::string visual_windows_1255_line(std::string_view logical_line);
std::string visual_windows_1255_cell(std::string_view logical_cell);

// Lines in the pieces a writer hands over, each line in visual order once
// it is whole: a piece may end inside a line, which is held until its end
// comes (or until rest()).
class visual_lines {
 public:
  explicit visual_lines(bool windows_1255) : windows_1255_(windows_1255) {}

  // The lines that `bytes` completes, reordered, each with its "\n"; valid
  // until the next call.
  std::string_view lines(std::string_view bytes);
  // What is held, reordered as a line of its own.
  std::string_view rest();

 private:
  void add_line(std::string_view line);

  bool windows_1255_;
  std::string held_;
  std::string out_;
};

}  // namespace qorvelin::tools
