#pragma once
// Standard input one line at a time, streamed through one buffer: any number
// of lines of any length, with no allocation per line. The buffer grows to
// hold the longest line (or held record) and no more, however long the
// input.
#include <cstddef>
#include <string_view>
#include <vector>

namespace qorvelin::tools {

class line_reader {
 public:
  // `before_wait` runs before each read, which may block: the caller flushes
  // its output there so that a person typing lines sees each answer.
  using wait_hook = void (*)(void* context);
  // What a read gives: bytes at `to`, at most `room`; 0 at the end, below 0
  // on an error, with errno set.
  using read_function = long (*)(void* source, char* to, std::size_t room);
  line_reader(int descriptor, wait_hook before_wait, void* context);
  line_reader(read_function read, void* source, wait_hook before_wait, void* context);

  // The next line without its line end (and without a carriage return before
  // it); false at the end of the input. A byte-order mark at the start of
  // the input is not part of the first line. May throw std::bad_alloc for a
  // line larger than memory.
  bool next(std::string_view& line);
  // True once a byte-order mark has been taken off the start of the input.
  bool had_byte_order_mark() const { return had_mark_; }
  // What ended the line next() gave: "\n", "\r\n", or at the end of the
  // input "" or a lone "\r".
  std::string_view line_end() const { return line_end_; }

  // A record of several lines kept whole in the buffer, so that it is read
  // in place: hold() starts it at the line next() gave last, held() is it
  // from there to the end of that line or a later one (their line ends
  // between), and release() lets it go.
  void hold() {
    held_begin_ = line_begin_;
    holding_ = true;
  }
  std::string_view held() const { return {buffer_.data() + held_begin_, line_stop_ - held_begin_}; }
  void release() { holding_ = false; }

  // The bytes read ahead and not yet returned, from the start of a line; a
  // caller may take whole lines from them itself and pass over them with
  // skip(). No read happens here.
  std::string_view buffered() const { return {buffer_.data() + begin_, end_ - begin_}; }
  void skip(std::size_t count) { begin_ += count; }
  // True when reading stopped on an error rather than at the end; error()
  // is then its errno.
  bool failed() const { return error_ != 0; }
  int error() const { return error_; }

 private:
  bool refill();
  bool drop_byte_order_mark();
  // The line from line_begin_ to `stop`, without a carriage return at its end.
  std::string_view line_to(std::size_t stop, bool newline);

  read_function read_;
  void* source_;
  int descriptor_ = -1;
  wait_hook before_wait_;
  void* context_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0, end_ = 0;
  std::size_t line_begin_ = 0, line_stop_ = 0;  // the line next() gave last
  std::size_t held_begin_ = 0;
  bool holding_ = false;
  bool at_end_ = false;
  bool at_start_ = true;  // a byte-order mark may still be ahead
  bool had_mark_ = false;
  std::string_view line_end_;
  int error_ = 0;
};

}  // namespace qorvelin::tools
