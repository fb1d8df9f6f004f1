#include "console/devices/child_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>

#include <array>
#include <cerrno>

#include "console/host/running_children.hpp"
#include "console/host/signals.hpp"

extern char** environ;

namespace pyrelkin {
namespace {

// Frees the spawn attributes and file actions however start() leaves.
class SpawnSetup {
 public:
  SpawnSetup() {
    attributesOk_ = posix_spawnattr_init(&attributes_) == 0;
    actionsOk_ = posix_spawn_file_actions_init(&actions_) == 0;
  }
  ~SpawnSetup() {
    if (attributesOk_) posix_spawnattr_destroy(&attributes_);
    if (actionsOk_) posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  bool ok() const { return attributesOk_ && actionsOk_; }
  posix_spawnattr_t* attributes() { return &attributes_; }
  posix_spawn_file_actions_t* actions() { return &actions_; }

 private:
  posix_spawnattr_t attributes_;
  posix_spawn_file_actions_t actions_;
  bool attributesOk_ = false;
  bool actionsOk_ = false;
};

// Copies of low descriptors made so that moving one stream onto 0, 1 or 2 cannot overwrite
// another stream that still has to be moved; closed again once the child has started.
class LowDescriptorCopies {
 public:
  ~LowDescriptorCopies() {
    for (int fd : copies_) {
      if (fd >= 0) ::close(fd);
    }
  }

  // The descriptor to move onto target: source itself, or a copy above 2 when source is one
  // of 0 to 2 but not target. -1 when no copy could be made.
  int sourceFor(int source, int target) {
    if (source == target || source > STDERR_FILENO) return source;
    const int copy = ::fcntl(source, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    copies_[static_cast<std::size_t>(target)] = copy;
    return copy;
  }

 private:
  std::array<int, 3> copies_{-1, -1, -1};
};

class SystemProcessStarter : public ProcessStarter {
 public:
  ChildStart start(const std::vector<std::string>& argv, const ChildStreams& streams,
                   ChildRole role) override {
    if (argv.empty()) return {-1, EINVAL};
    SpawnSetup setup;
    if (!setup.ok()) return {-1, ENOMEM};

    // The child starts with the signals at their defaults and none blocked, whatever the
    // program itself ignores (SIGPIPE) or catches; in a process group of its own, so that it
    // can be ended with everything it starts in turn.
    const sigset_t defaults = host_signals::childDefaultSignals();
    sigset_t none;
    sigemptyset(&none);
    int error = posix_spawnattr_setsigdefault(setup.attributes(), &defaults);
    if (error == 0) error = posix_spawnattr_setsigmask(setup.attributes(), &none);
    if (error == 0) error = posix_spawnattr_setpgroup(setup.attributes(), 0);
    if (error == 0) {
      error = posix_spawnattr_setflags(setup.attributes(), POSIX_SPAWN_SETSIGDEF |
                                                               POSIX_SPAWN_SETSIGMASK |
                                                               POSIX_SPAWN_SETPGROUP);
    }
    if (error != 0) return {-1, error};

    // A command is given the terminal's foreground, if the program has it, before it runs.
    const int terminal = role == ChildRole::command && ::tcgetpgrp(streams.input) == ::getpgrp()
                             ? streams.input
                             : -1;

    LowDescriptorCopies copies;
    const std::array<int, 3> sources{copies.sourceFor(streams.input, STDIN_FILENO),
                                     copies.sourceFor(streams.output, STDOUT_FILENO),
                                     copies.sourceFor(streams.errors, STDERR_FILENO)};
    for (int target = 0; target < 3; ++target) {
      const int source = sources[static_cast<std::size_t>(target)];
      if (source < 0) return {-1, errno};
      if (source != target) {
        error = posix_spawn_file_actions_adddup2(setup.actions(), source, target);
        if (error != 0) return {-1, error};
      }
    }
    if (terminal >= 0) {
      // After the moves, the terminal is the child's standard input.
      error = posix_spawn_file_actions_addtcsetpgrp_np(setup.actions(), STDIN_FILENO);
      if (error != 0) return {-1, error};
    }
    // Only 0 to 2 reach the child: not the terminal's own descriptors, not other pipes.
    error = posix_spawn_file_actions_addclosefrom_np(setup.actions(), STDERR_FILENO + 1);
    if (error != 0) return {-1, error};

    std::vector<char*> arguments;
    arguments.reserve(argv.size() + 1);
    for (const std::string& argument : argv)
      arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);

    // No terminating signal between the start and the record: the handler would not know of
    // the child.
    host_signals::TerminatingSignalsHeld held;
    pid_t pid = -1;
    error = posix_spawnp(&pid, arguments[0], setup.actions(), setup.attributes(), arguments.data(),
                         environ);
    if (error != 0) {
      // The child may have taken the terminal's foreground before it found no program to run.
      running_children::takeForegroundBack(terminal);
      return {-1, error};
    }
    running_children::add(pid,
                          role == ChildRole::spoolerJob ? running_children::Ending::killed
                                                        : running_children::Ending::asked,
                          terminal);
    return {pid, 0};
  }

  ChildEnd wait(pid_t pid) override {
    for (;;) {
      // Learn how the child ended without reaping it yet: it is reaped and forgotten with the
      // terminating signals held, so that a handler never signals a process id set free.
      siginfo_t info{};
      if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WSTOPPED | WNOWAIT) != 0) {
        if (errno == EINTR) continue;
        // Already reaped (the program never lets SIGCHLD reap its children): nothing is left.
        host_signals::TerminatingSignalsHeld held;
        running_children::forget(pid);
        return {false, 0};
      }
      if (info.si_code == CLD_STOPPED) {
        // Take the stop (and only the stop) in, then let the child go on.
        siginfo_t stop{};
        while (::waitid(P_PID, static_cast<id_t>(pid), &stop, WSTOPPED | WNOHANG) != 0 &&
               errno == EINTR) {
        }
        ::kill(-pid, SIGCONT);
        continue;
      }
      host_signals::TerminatingSignalsHeld held;
      int status = 0;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      running_children::forget(pid);
      if (info.si_code == CLD_EXITED) return {false, info.si_status};
      return {true, info.si_status};
    }
  }
};

}  // namespace

ProcessStarter& systemProcessStarter() {
  static SystemProcessStarter starter;
  return starter;
}

}  // namespace pyrelkin
