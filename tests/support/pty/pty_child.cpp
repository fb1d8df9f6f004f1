/*
 * Runs a program on its own pseudo-terminal and carries output, input, size and exit status
 * between it and the caller. The constructor forks, and the parent keeps the master side
 * non-blocking, so read and write work until the terminal has nothing to give or takes no more.
 * The end of output (ended_) and the end of the process (waitStatus_) are tracked apart: read sets
 * the first, reap the second, and status only decodes what reap stored.
 */
#include "tests/support/pty/pty_child.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

extern char** environ;

namespace pyrelkin::pty {

PtyChild::PtyChild(const ChildStart& start) {
  // Everything the child needs is made before fork, so that the child only execs.
  std::vector<std::string> arguments = start.arguments;
  std::vector<std::string> environment = start.environment;
  std::vector<char*> argv;
  // These pointers lead into the strings' own buffers, so both vectors must stay unchanged until
  // exec.
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);

  // Stays -1 without holdStart. O_CLOEXEC keeps the gate out of the started program.
  int gate[2] = {-1, -1};
  if (start.holdStart && ::pipe2(gate, O_CLOEXEC) != 0) {
    throw std::system_error(errno, std::generic_category(), "pipe");
  }
  winsize size{};
  size.ws_row = static_cast<unsigned short>(start.rows);
  size.ws_col = static_cast<unsigned short>(start.columns);
  started_ = Clock::now();
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) {
    // Saved first, since close may overwrite errno.
    const int error = errno;
    if (gate[0] >= 0) {
      ::close(gate[0]);
      ::close(gate[1]);
    }
    throw std::system_error(error, std::generic_category(), "forkpty");
  }
  if (pid_ == 0) {
    // The child must drop its own copy of the write end, or the read below would never see end of
    // file when the parent closes its copy.
    if (gate[0] >= 0) {
      ::close(gate[1]);
      char byte;
      while (::read(gate[0], &byte, 1) < 0 && errno == EINTR) {
      }
    }
    if (!start.workingDirectory.empty() && ::chdir(start.workingDirectory.c_str()) != 0) {
      ::_exit(126);
    }
    // Whatever this process blocks or ignores, the program starts as asked.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (start.allSignalsToDefault) {
      for (int sig = 1; sig < NSIG; ++sig) ::signal(sig, SIG_DFL);
    }
    for (int sig : start.signalsToDefault) ::signal(sig, SIG_DFL);
    // Runs last, so a signal in both lists ends up ignored; an ignored signal stays ignored across
    // exec.
    for (int sig : start.signalsIgnored) ::signal(sig, SIG_IGN);
    if (start.noCoreFile) {
      const rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
    }
    // Must come before execvp, which takes PATH from environ.
    environ = envp.data();
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  if (gate[0] >= 0) {
    ::close(gate[0]);
    startGate_ = gate[1];
  }
  ::ioctl(master_, TIOCSWINSZ, &size);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyChild::~PtyChild() {
  releaseStart();
  if (!reaped() && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    reap(true);
  }
  if (master_ >= 0) ::close(master_);
}

void PtyChild::releaseStart() {
  if (startGate_ >= 0) ::close(startGate_);
  startGate_ = -1;
}

bool PtyChild::read(std::chrono::milliseconds wait,
                    const std::function<void(std::string_view)>& sink) {
  if (master_ < 0 || ended_) return false;
  pollfd p{master_, POLLIN, 0};
  // A timeout and a failed poll both give false without setting ended_. A hang-up wakes poll too,
  // and the read below then finds it.
  if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) return false;
  bool got = false;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) {
      got = true;
      sink(std::string_view(buffer, static_cast<std::size_t>(n)));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    ended_ = true;  // 0 or EIO: nobody holds the terminal any more
    break;
  }
  return got;
}

void PtyChild::write(std::string_view bytes, const std::function<void()>& blocked) {
  while (!bytes.empty() && master_ >= 0) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // The write is retried at once, so a callback that neither reads nor waits makes this loop
      // spin. It may call closeTerminal, which ends the loop.
      blocked();
    } else {
      // The remaining bytes are dropped without a report.
      return;
    }
  }
}

void PtyChild::resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  if (master_ >= 0) ::ioctl(master_, TIOCSWINSZ, &size);
}

void PtyChild::closeTerminal() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
  ended_ = true;
}

bool PtyChild::reap(bool block) {
  // A child is waited for only once, as its pid may belong to another process afterwards.
  if (reaped() || pid_ <= 0) return reaped();
  int raw = 0;
  // With WNOHANG a running child gives 0, not its pid, so waitStatus_ stays empty.
  if (::wait4(pid_, &raw, block ? 0 : WNOHANG, &usage_) == pid_) waitStatus_ = raw;
  return reaped();
}

std::optional<int> PtyChild::status() const {
  if (!waitStatus_) return std::nullopt;
  if (WIFEXITED(*waitStatus_)) return WEXITSTATUS(*waitStatus_);
  // SIGKILL is 9, so a killed child gives 137.
  if (WIFSIGNALED(*waitStatus_)) return 128 + WTERMSIG(*waitStatus_);
  return -1;
}

}  // namespace pyrelkin::pty
