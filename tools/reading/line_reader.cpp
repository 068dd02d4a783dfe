/*
 * Cuts input from a descriptor or a caller's function into lines that are views into one buffer.
 * next() looks for a newline in the bytes already read and calls refill() only when there is none,
 * so no read happens while a whole line is waiting. refill() may move or reallocate the bytes, so
 * a line is good only until the following next(), and positions are kept as offsets that refill()
 * shifts.
 */
#include "tools/reading/line_reader.hpp"

#include <cerrno>
#include <cstring>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include "tools/text/text_constants.hpp"

namespace qorvelin::tools {

namespace {
constexpr std::size_t buffer_size = 64 * 1024;

long read_descriptor(void* source, char* to, std::size_t room) {
  const int descriptor = *static_cast<const int*>(source);
#if defined(_WIN32)
  return _read(descriptor, to, static_cast<unsigned>(room));
#else
  return static_cast<long>(::read(descriptor, to, room));
#endif
}
}  // namespace

line_reader::line_reader(int descriptor, wait_hook before_wait, void* context)
    : read_(read_descriptor),
      source_(&descriptor_),
      descriptor_(descriptor),
      before_wait_(before_wait),
      context_(context),
      buffer_(buffer_size) {}

line_reader::line_reader(read_function read, void* source, wait_hook before_wait, void* context)
    : read_(read),
      source_(source),
      before_wait_(before_wait),
      context_(context),
      buffer_(buffer_size) {}

bool line_reader::refill() {
  // What is kept: the lines not yet given, or the whole held record.
  const std::size_t keep = holding_ && held_begin_ < begin_ ? held_begin_ : begin_;
  if (keep > 0) {
    std::memmove(buffer_.data(), buffer_.data() + keep, end_ - keep);
    end_ -= keep;
    begin_ -= keep;
    if (holding_) {  // the held record's last line stays in it
      held_begin_ -= keep;
      line_begin_ -= keep;
      line_stop_ -= keep;
    }
  }
  // Full of what is kept: the buffer doubles to take more.
  if (end_ == buffer_.size()) buffer_.resize(2 * buffer_.size());
  if (before_wait_ != nullptr) before_wait_(context_);
  for (;;) {
    const long count = read_(source_, buffer_.data() + end_, buffer_.size() - end_);
    if (count > 0) {
      end_ += static_cast<std::size_t>(count);
      // One to three bytes that could still become a mark decide nothing, so another read follows
      // before next() sees them.
      if (at_start_ && !drop_byte_order_mark()) continue;
      return true;
    }
    if (count < 0 && errno == EINTR) continue;
    // An error also sets at_end_, so next() still gives the bytes read before it as a last line;
    // failed() tells the two ends apart.
    if (count < 0) error_ = errno != 0 ? errno : EIO;
    at_end_ = true;
    return false;
  }
}

// Called while the input's first bytes are in: false while they are too few
// to tell, else true, with a mark taken off.
bool line_reader::drop_byte_order_mark() {
  const std::string_view start(buffer_.data() + begin_, end_ - begin_);
  if (start.size() < byte_order_mark.size() && byte_order_mark.starts_with(start)) return false;
  at_start_ = false;
  had_mark_ = start.starts_with(byte_order_mark);
  if (had_mark_) begin_ += byte_order_mark.size();
  return true;
}

std::string_view line_reader::line_to(std::size_t stop, bool newline) {
  // The bound keeps an empty line from looking at the byte before it, which belongs to the
  // previous line.
  const bool carriage_return = stop > line_begin_ && buffer_[stop - 1] == '\r';
  if (carriage_return) --stop;
  line_end_ = newline ? (carriage_return ? "\r\n" : "\n") : (carriage_return ? "\r" : "");
  line_stop_ = stop;
  return {buffer_.data() + line_begin_, stop - line_begin_};
}

bool line_reader::next(std::string_view& line) {
  std::size_t searched = begin_;
  for (;;) {
    const char* const data = buffer_.data();
    const void* found = std::memchr(data + searched, '\n', end_ - searched);
    if (found != nullptr) {
      const auto stop = static_cast<std::size_t>(static_cast<const char*>(found) - data);
      line_begin_ = begin_;
      begin_ = stop + 1;
      line = line_to(stop, true);
      return true;
    }
    if (at_end_) {
      if (begin_ == end_) return false;
      line_begin_ = begin_;
      begin_ = end_;
      line = line_to(end_, false);
      return true;
    }
    // Kept as a distance because refill() shifts offsets: with begin_ 100 and end_ 160, 60 bytes
    // are searched, and if begin_ becomes 0 the search resumes at 60. A long line is thus not
    // searched again from its start.
    const std::size_t searched_past = end_ - begin_;
    if (!refill()) {
      // The bytes may have moved even though none were added, so the old offset is replaced; the
      // next pass finds nothing and takes the at_end_ branch.
      searched = end_;
      continue;
    }
    searched = begin_ + searched_past;  // begin_ is past a byte-order mark, or moved
  }
}

}  // namespace qorvelin::tools
