#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace pyrelkin {

// The descriptors of ours that become a child's standard input, output and error. The child
// gets these three and nothing else.
struct ChildStreams {
  int input = STDIN_FILENO;
  int output = STDOUT_FILENO;
  int errors = STDERR_FILENO;
};

// The outcome of starting a child: its process id, or the errno value that kept it from
// starting (ENOENT when the program is not on PATH, ENOMEM or EAGAIN when the system has no
// room for another process).
struct ChildStart {
  pid_t pid = -1;
  int error = 0;
};

// How a child ended: its exit status, or the number of the signal that killed it.
struct ChildEnd {
  bool killed = false;
  int code = 0;
};

// The one door through which the program starts other programs (the print spooler, the
// pager). The real one spawns processes; tests put a recording one in its place.
class ProcessStarter {
 public:
  virtual ~ProcessStarter() = default;

  // Starts argv[0], looked up on PATH, with argv as its arguments (never through a shell),
  // default dispositions for every signal, an empty signal mask and only the three streams.
  virtual ChildStart start(const std::vector<std::string>& argv, const ChildStreams& streams) = 0;
  // Waits until the child has ended and reaps it. A child that stops (Ctrl+Z in a pager) is
  // continued: the program offers no job control to bring it back later.
  virtual ChildEnd wait(pid_t pid) = 0;
};

// The starter over posix_spawnp and waitpid.
ProcessStarter& systemProcessStarter();

}  // namespace pyrelkin
