#pragma once

#include <csignal>

namespace pyrelkin {

// The program's own watch on the terminal's size: a SIGWINCH handler and the pipe it writes to,
// so that the wait for a key wakes for a resize however late in the wait it comes. Installed
// before curses starts: curses then sees a handler of the program's and keeps its own out (it
// takes the signal over only from the default or ignored disposition), and never reports
// resizes itself. Only one can be installed at a time.
class ResizeWatch {
 public:
  ResizeWatch() = default;
  ~ResizeWatch() { remove(); }
  ResizeWatch(const ResizeWatch&) = delete;
  ResizeWatch& operator=(const ResizeWatch&) = delete;

  // False (errno set) when the pipe or the handler cannot be had.
  bool install();

  // The end to poll: readable while a resize has not been taken.
  int fd() const { return readFd_; }

  // Whether the terminal has been resized since the last call; takes the notice. Taken before
  // the size is read, so that a resize coming after the read leaves a fresh notice. Costs no
  // system call while there is no notice.
  bool takeNotice() const;

 private:
  void remove();

  int readFd_ = -1;
  int writeFd_ = -1;
  struct sigaction previous_ {};
  bool installed_ = false;
};

}  // namespace pyrelkin
