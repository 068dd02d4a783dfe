#include "tools/reading/line_reader.hpp"

#include <cerrno>
#include <cstring>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace qorvelin::tools {

namespace {
constexpr std::size_t buffer_size = 64 * 1024;
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// The line from `begin` to `end` without a carriage return at its end;
// `line_end` the carriage return, if any, and `newline`.
std::string_view without_carriage_return(const char* begin, const char* end,
                                         std::string_view newline, std::string_view& line_end) {
  const bool carriage_return = end > begin && end[-1] == '\r';
  if (carriage_return) --end;
  line_end = newline.empty() ? (carriage_return ? "\r" : "") : (carriage_return ? "\r\n" : "\n");
  return {begin, static_cast<std::size_t>(end - begin)};
}
}  // namespace

line_reader::line_reader(int descriptor, wait_hook before_wait, void* context)
    : descriptor_(descriptor), before_wait_(before_wait), context_(context), buffer_(buffer_size) {}

bool line_reader::refill() {
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (before_wait_ != nullptr) before_wait_(context_);
  for (;;) {
#if defined(_WIN32)
    const int count =
        _read(descriptor_, buffer_.data() + end_, static_cast<unsigned>(buffer_.size() - end_));
#else
    const ssize_t count = ::read(descriptor_, buffer_.data() + end_, buffer_.size() - end_);
#endif
    if (count > 0) {
      end_ += static_cast<std::size_t>(count);
      if (at_start_ && !drop_byte_order_mark()) continue;
      return true;
    }
    if (count < 0 && errno == EINTR) continue;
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

bool line_reader::next(std::string_view& line) {
  std::size_t searched = begin_;
  for (;;) {
    const char* const data = buffer_.data();
    const void* found = std::memchr(data + searched, '\n', end_ - searched);
    if (found != nullptr) {
      const char* const stop = static_cast<const char*>(found);
      line = without_carriage_return(data + begin_, stop, "\n", line_end_);
      begin_ = static_cast<std::size_t>(stop - data) + 1;
      return true;
    }
    if (at_end_) {
      if (begin_ == end_) return false;
      line = without_carriage_return(data + begin_, data + end_, "", line_end_);
      begin_ = end_;
      return true;
    }
    // A line as long as the buffer: the buffer doubles to take it.
    if (begin_ == 0 && end_ == buffer_.size()) buffer_.resize(2 * buffer_.size());
    const std::size_t kept = end_ - begin_;
    if (!refill()) {
      searched = end_;
      continue;
    }
    searched = begin_ + kept;  // begin_ is past a byte-order mark, or 0
  }
}

}  // namespace qorvelin::tools
