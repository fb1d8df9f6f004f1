#include "console/devices/child_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>

#include <array>
#include <cerrno>
#include <map>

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

// Copies of low descriptors made so that moving one stream onto 0 to 3 cannot overwrite
// another stream that still has to be moved; closed again once the child has started.
class LowDescriptorCopies {
 public:
  ~LowDescriptorCopies() {
    for (int fd : copies_) {
      if (fd >= 0) ::close(fd);
    }
  }

  // The descriptor to move onto target: source itself, or a copy above 3 when source is one
  // of 0 to 3 that a move could overwrite. The handed-over file is always moved from a copy, so
  // that the move clears its close-on-exec flag. -1 when no copy could be made.
  int sourceFor(int source, int target) {
    const bool movedLast = target == kHandedOverFileDescriptor;
    if (source > kHandedOverFileDescriptor || (source == target && !movedLast)) return source;
    const int copy = ::fcntl(source, F_DUPFD_CLOEXEC, kHandedOverFileDescriptor + 1);
    copies_[static_cast<std::size_t>(target)] = copy;
    return copy;
  }

 private:
  std::array<int, 4> copies_{-1, -1, -1, -1};
};

// SIGCHLD, SIGTSTP and SIGCONT held back while a command with the terminal is waited for, and
// taken in one at a time with sigwaitinfo: the wait sleeps until one of them comes, and none is
// missed between a look at the child and the sleep.
class JobControlSignalsHeld {
 public:
  JobControlSignalsHeld() {
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGCHLD);
    sigaddset(&signals_, SIGTSTP);
    sigaddset(&signals_, SIGCONT);
    pthread_sigmask(SIG_BLOCK, &signals_, &previous_);
  }
  ~JobControlSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  JobControlSignalsHeld(const JobControlSignalsHeld&) = delete;
  JobControlSignalsHeld& operator=(const JobControlSignalsHeld&) = delete;

  // The next of the three, or 0 when another signal (a terminating one) interrupted the sleep.
  int next() const {
    const int number = ::sigwaitinfo(&signals_, nullptr);
    return number > 0 ? number : 0;
  }

 private:
  sigset_t signals_;
  sigset_t previous_;
};

// Takes a stop of the child in (and only the stop), so that it is not seen again.
void takeStopIn(pid_t pid) {
  siginfo_t stop{};
  while (::waitid(P_PID, static_cast<id_t>(pid), &stop, WSTOPPED | WNOHANG) != 0 &&
         errno == EINTR) {
  }
}

// Sets the terminal modes, and its foreground, from the background as well: SIGTTOU held.
class TerminalOutputStopHeld {
 public:
  TerminalOutputStopHeld() {
    sigset_t ttou;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    pthread_sigmask(SIG_BLOCK, &ttou, &previous_);
  }
  ~TerminalOutputStopHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  TerminalOutputStopHeld(const TerminalOutputStopHeld&) = delete;
  TerminalOutputStopHeld& operator=(const TerminalOutputStopHeld&) = delete;

 private:
  sigset_t previous_;
};

// Takes in a SIGCONT that is pending (held back by the wait); true when there was one.
bool continuedMeanwhile() {
  sigset_t cont;
  sigemptyset(&cont);
  sigaddset(&cont, SIGCONT);
  const timespec now{0, 0};
  return ::sigtimedwait(&cont, nullptr, &now) == SIGCONT;
}

// Stops the program itself with stopSignal at its default action for the moment: SIGTSTP as
// the shell's Ctrl+Z would, SIGTTIN as the terminal stops a background job that wants it.
// Returns when the program is continued, true then; false at once when no shell could continue
// it (the system does not stop a process group that has no shell above it) or when the program
// was started with the signal ignored. Call with SIGCONT held, so that the continue is seen.
bool stopTheProgram(int stopSignal) {
  struct sigaction previous {};
  ::sigaction(stopSignal, nullptr, &previous);
  // Started with the stop ignored, the program is not to be stopped.
  if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_IGN) return false;
  continuedMeanwhile();  // an earlier continue, already acted on
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  sigemptyset(&defaults.sa_mask);
  ::sigaction(stopSignal, &defaults, nullptr);
  ::raise(stopSignal);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, stopSignal);
  sigset_t held;
  pthread_sigmask(SIG_UNBLOCK, &stop, &held);  // stopped here until continued
  pthread_sigmask(SIG_SETMASK, &held, nullptr);
  ::sigaction(stopSignal, &previous, nullptr);
  return continuedMeanwhile();
}

// A command that has the terminal, as the wait sees it: stopped or running, with the terminal
// modes it had when it was last stopped, and the modes the program handed the terminal over in.
class TerminalCommand {
 public:
  TerminalCommand(pid_t pid, int terminal, const termios& handedOverModes)
      : pid_(pid), terminal_(terminal), handedOverModes_(handedOverModes) {}

  void stopped() { stopped_ = true; }

  // The program is to stop, the command with it: the command is stopped (if it is not yet),
  // its modes are kept, the terminal goes back to the program in the modes it was handed over
  // in, and the program stops. False when the command ended meanwhile.
  bool stopWithTheProgram() {
    if (!stopped_) {
      ::kill(-pid_, SIGSTOP);
      siginfo_t info{};
      while (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WSTOPPED | WNOWAIT) != 0) {
        if (errno != EINTR) return false;
      }
      if (info.si_code != CLD_STOPPED) return false;
      takeStopIn(pid_);
      stopped_ = true;
    }
    // The terminal's modes and foreground are the command's only while its group has the
    // foreground; a program in the background (stopped there by hand) leaves the shell's alone.
    if (terminal_ >= 0 && ::tcgetpgrp(terminal_) == pid_) {
      haveCommandModes_ = ::tcgetattr(terminal_, &commandModes_) == 0;
      TerminalOutputStopHeld held;
      running_children::takeForegroundBack(terminal_, pid_);
      ::tcsetattr(terminal_, TCSADRAIN, &handedOverModes_);
    }
    stopTheProgram(SIGTSTP);
    return true;
  }

  // Continues a stopped command, when it can go on: a command with the terminal only while the
  // program is in the terminal's foreground, with its modes and the foreground given back first.
  // Continued in the background (bg), the program stops again, as a background job that wants
  // its terminal is stopped (SIGTTIN): the shell sends no SIGCONT to a job that runs, so only a
  // stopped program learns of the fg that gives it the terminal. Where it cannot be stopped (no
  // shell above it), it waits for the next signal.
  void resumeIfPossible() {
    if (!stopped_) return;
    if (terminal_ >= 0) {
      for (pid_t foreground; (foreground = ::tcgetpgrp(terminal_)) != ::getpgrp();) {
        if (foreground < 0 || !stopTheProgram(SIGTTIN)) return;
      }
      TerminalOutputStopHeld held;
      if (haveCommandModes_) ::tcsetattr(terminal_, TCSADRAIN, &commandModes_);
      if (::tcsetpgrp(terminal_, pid_) != 0) {
        // The terminal cannot be given back: a command that cannot have it is ended instead of
        // being stopped by the terminal again and again.
        ::kill(-pid_, SIGTERM);
      }
    }
    ::kill(-pid_, SIGCONT);
    stopped_ = false;
  }

 private:
  pid_t pid_;
  int terminal_;
  termios handedOverModes_;
  termios commandModes_{};
  bool haveCommandModes_ = false;
  bool stopped_ = false;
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
    const std::array<int, 4> wanted{streams.input, streams.output, streams.errors, streams.file};
    const int targets = streams.file >= 0 ? 4 : 3;
    std::array<int, 4> sources{-1, -1, -1, -1};
    for (int target = 0; target < targets; ++target) {
      const auto at = static_cast<std::size_t>(target);
      sources[at] = copies.sourceFor(wanted[at], target);
      if (sources[at] < 0) return {-1, errno};
    }
    for (int target = 0; target < targets; ++target) {
      const int source = sources[static_cast<std::size_t>(target)];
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
    // Only these reach the child: not the terminal's own descriptors, not other pipes.
    error = posix_spawn_file_actions_addclosefrom_np(setup.actions(), targets);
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
      running_children::takeForegroundBack(terminal, -1);
      return {-1, error};
    }
    running_children::add(pid,
                          role == ChildRole::spoolerJob ? running_children::Ending::killed
                                                        : running_children::Ending::asked,
                          terminal);
    if (terminal >= 0) {
      // The modes the terminal was handed over in: what it gets back while the program is
      // stopped with the command.
      termios modes{};
      if (::tcgetattr(terminal, &modes) == 0) handedOverModes_[pid] = modes;
    }
    return {pid, 0};
  }

  ChildEnd wait(pid_t pid) override {
    const auto modes = handedOverModes_.find(pid);
    const int terminal = modes != handedOverModes_.end() ? running_children::terminalOf(pid) : -1;
    TerminalCommand command(pid, terminal,
                            modes != handedOverModes_.end() ? modes->second : termios{});
    if (modes != handedOverModes_.end()) handedOverModes_.erase(modes);

    JobControlSignalsHeld jobControl;
    for (;;) {
      // Learn how the child is without reaping it yet: it is reaped and forgotten with the
      // terminating signals held, so that a handler never signals a process id set free.
      siginfo_t info{};
      if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WSTOPPED | WNOHANG | WNOWAIT) !=
          0) {
        if (errno == EINTR) continue;
        // Already reaped (the program never lets SIGCHLD reap its children): nothing is left.
        host_signals::TerminatingSignalsHeld held;
        running_children::forget(pid);
        return {false, 0};
      }
      if (info.si_pid == pid && info.si_code == CLD_STOPPED) {
        takeStopIn(pid);
        command.stopped();
        // Stopped from its terminal or by hand, the command takes the program with it; stopped
        // for touching the terminal from the background, it only needs the terminal back.
        if (terminal >= 0 && (info.si_status == SIGTSTP || info.si_status == SIGSTOP)) {
          command.stopWithTheProgram();
        }
        command.resumeIfPossible();
        continue;
      }
      if (info.si_pid == pid) {
        host_signals::TerminatingSignalsHeld held;
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        running_children::forget(pid);
        if (info.si_code == CLD_EXITED) return {false, info.si_status};
        return {true, info.si_status};
      }
      switch (jobControl.next()) {
        case SIGTSTP:
          if (command.stopWithTheProgram()) command.resumeIfPossible();
          break;
        case SIGCONT:
          command.resumeIfPossible();
          break;
        default:
          break;  // SIGCHLD, or another signal: look at the child again
      }
    }
  }

  int endNotice(pid_t pid) override { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

 private:
  std::map<pid_t, termios> handedOverModes_;
};

}  // namespace

ProcessStarter& systemProcessStarter() {
  static SystemProcessStarter starter;
  return starter;
}

}  // namespace pyrelkin
