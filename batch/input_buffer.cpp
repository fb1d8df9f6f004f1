/*
 * Feeds a parser from a descriptor through one growing string, in which position_ separates bytes
 * taken from bytes waiting. Each refill moves the waiting bytes to the front, so a view from
 * rest() must be fetched again after more().
 */
#include "batch/input_buffer.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "batch/input_error.hpp"

namespace pyrelkin {

namespace {

constexpr std::size_t kBlock = 64 * 1024;
constexpr std::size_t kMiB = 1024 * 1024;

// A limit as the message of a file beyond it words it.
std::string limitText(std::size_t limit) {
  // 2097152 reads "2 MiB", while 1500000 is no whole multiple and reads "1500000 bytes".
  if (limit % kMiB == 0) return std::to_string(limit / kMiB) + " MiB";
  return std::to_string(limit) + " bytes";
}

}  // namespace

bool InputBuffer::more() {
  if (ended_) return false;
  data_.erase(0, position_);
  position_ = 0;
  const std::size_t kept = data_.size();
  data_.resize(kept + kBlock);
  ssize_t got = -1;
  do {
    got = ::read(descriptor_, data_.data() + kept, kBlock);
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    // Saved first, since the resize may change errno.
    const int error = errno;
    data_.resize(kept);
    throw InputError(0, "", std::strerror(error));
  }
  data_.resize(kept + static_cast<std::size_t>(got));
  read_ += static_cast<std::size_t>(got);
  // Checked after the read, so a file of exactly limit_ bytes passes.
  if (read_ > limit_) throw InputError(0, "", "larger than " + limitText(limit_));
  if (got == 0) ended_ = true;
  return got > 0;
}

void InputBuffer::skipByteOrderMark() {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  while (rest().size() < kMark.size() && more()) {
  }
  if (rest().substr(0, kMark.size()) == kMark) take(kMark.size());
}

std::size_t InputBuffer::firstNotBlank() {
  std::size_t scanned = 0;
  for (;;) {
    const std::size_t first = rest().find_first_not_of(" \t\r\n", scanned);
    if (first != std::string_view::npos) return first;
    // The refill keeps the unread bytes at the same offsets in rest(), so the search resumes here.
    scanned = rest().size();
    if (!more()) return std::string_view::npos;
  }
}

}  // namespace pyrelkin
