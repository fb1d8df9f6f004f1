/*
 * Refills the buffer with one read per call, appended after the bytes not yet taken.
 */
#include "batch/input_buffer.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "batch/input_error.hpp"

namespace pyrelkin {

namespace {

constexpr std::size_t kBlock = 64 * 1024;

}  // namespace

bool InputBuffer::more() {
  if (ended_) return false;
  // Moves the bytes, so a view from an earlier rest() no longer holds.
  data_.erase(0, position_);
  position_ = 0;
  const std::size_t kept = data_.size();
  data_.resize(kept + kBlock);
  ssize_t got = -1;
  do {
    got = ::read(descriptor_, data_.data() + kept, kBlock);
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    // Saved first, as later calls may change errno.
    const int error = errno;
    data_.resize(kept);
    throw InputError(0, "", std::strerror(error));
  }
  // A short read is normal: 10 kept and 100 got leave 110.
  data_.resize(kept + static_cast<std::size_t>(got));
  if (got == 0) ended_ = true;
  return got > 0;
}

}  // namespace pyrelkin
