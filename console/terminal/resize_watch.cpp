#include "console/terminal/resize_watch.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>

namespace pyrelkin {
namespace {

// Where the resize signal leaves its notice: the write end of the resize pipe, or -1; and a
// flag that spares the reader a system call while no notice is waiting.
std::atomic<int> resizeNoticeFd{-1};
std::atomic<bool> resizeNoticed{false};
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

// The SIGWINCH handler: the flag and one byte into the resize pipe, nothing else
// (async-signal-safe). A full pipe already holds a notice, so a failed write loses nothing.
extern "C" void noteResize(int) {
  const int savedErrno = errno;
  resizeNoticed.store(true);
  const int fd = resizeNoticeFd.load();
  if (fd >= 0) {
    const char notice = 'w';
    [[maybe_unused]] const ssize_t written = ::write(fd, &notice, 1);
  }
  errno = savedErrno;
}

}  // namespace

bool ResizeWatch::install() {
  std::array<int, 2> ends{-1, -1};
  if (::pipe2(ends.data(), O_NONBLOCK | O_CLOEXEC) != 0) return false;
  readFd_ = ends[0];
  writeFd_ = ends[1];
  resizeNoticeFd.store(writeFd_);
  resizeNoticed.store(false);
  struct sigaction action {};
  action.sa_handler = noteResize;
  sigemptyset(&action.sa_mask);
  // Other calls go on after a resize; the wait for a key learns of it from the pipe.
  action.sa_flags = SA_RESTART;
  if (::sigaction(SIGWINCH, &action, &previous_) != 0) {
    const int error = errno;
    remove();
    errno = error;
    return false;
  }
  installed_ = true;
  return true;
}

bool ResizeWatch::takeNotice() const {
  if (readFd_ < 0 || !resizeNoticed.exchange(false)) return false;
  // The flag is down before the pipe is emptied: a resize in between leaves both up again.
  std::array<char, 64> notices{};
  for (;;) {
    const ssize_t count = ::read(readFd_, notices.data(), notices.size());
    if (count > 0) continue;
    if (count < 0 && errno == EINTR) continue;
    return true;  // empty (EAGAIN)
  }
}

void ResizeWatch::remove() {
  if (installed_) ::sigaction(SIGWINCH, &previous_, nullptr);
  installed_ = false;
  resizeNoticeFd.store(-1);
  if (readFd_ >= 0) ::close(readFd_);
  if (writeFd_ >= 0) ::close(writeFd_);
  readFd_ = -1;
  writeFd_ = -1;
}

}  // namespace pyrelkin
