#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace pyrelkin {

// The descriptors of ours that become a child's standard input, output and error, and
// optionally its descriptor 3 (a file handed over open, named to the child as /dev/fd/3). The
// child gets these and nothing else.
struct ChildStreams {
  int input = STDIN_FILENO;
  int output = STDOUT_FILENO;
  int errors = STDERR_FILENO;
  int file = -1;
};

// The descriptor number a handed-over file has in the child, and the name it opens it by.
inline constexpr int kHandedOverFileDescriptor = 3;
inline constexpr const char* kHandedOverFileName = "/dev/fd/3";

// The outcome of starting a child: its process id, or the errno value that kept it from
// starting (ENOENT when the program is not on PATH, ENOMEM or EAGAIN when the system has no
// room for another process).
struct ChildStart {
  pid_t pid = -1;
  int error = 0;
};

// What a child is to the program. A command (the pager, a copy to the printer) is the user's:
// it gets the terminal's foreground, so that Ctrl+C and Ctrl+Z reach it and not the program,
// and when the program is ended before it, it is asked to end. A spooler job runs in the
// background, and is killed outright if the program ends before the job is complete.
enum class ChildRole { command, spoolerJob };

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
  // default dispositions for every signal (but those ignored since the program started), an
  // empty signal mask, only the three streams, and its own process group. A command is given
  // the foreground of its input when that is the program's terminal.
  virtual ChildStart start(const std::vector<std::string>& argv, const ChildStreams& streams,
                           ChildRole role) = 0;
  // Waits until the child has ended and reaps it; the terminal's foreground is the program's
  // again. Job control goes through the program: a command stopped from its terminal (Ctrl+Z in
  // the pager) stops the program with it, and the program stopped (SIGTSTP) stops the command
  // first; when the program is continued in the foreground, the command gets the terminal and
  // its modes back and is continued. Nothing runs meanwhile: the wait blocks on signals.
  virtual ChildEnd wait(pid_t pid) = 0;
  // A descriptor that becomes readable when the child has ended (a process descriptor), for
  // waits that also watch the keyboard and the clock; the caller closes it. -1 when there is
  // none: wait() is then the only way to learn of the end.
  virtual int endNotice(pid_t) { return -1; }
};

// The starter over posix_spawnp and waitpid. Every child it starts is recorded among the
// running children (console/host/running_children.hpp) until it is reaped, so that none
// outlives the program.
ProcessStarter& systemProcessStarter();

}  // namespace pyrelkin
