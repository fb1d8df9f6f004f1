#include "console/host/running_children.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>

namespace pyrelkin::running_children {
namespace {

// A fixed table of lock-free atomics, so that a signal handler reads it safely at any moment.
// The program runs one child at a time; a few slots leave room.
struct Slot {
  std::atomic<pid_t> pid{0};
  std::atomic<int> endSignal{SIGTERM};
  std::atomic<int> terminal{-1};
};
static_assert(std::atomic<pid_t>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kSlots = 8;
std::array<Slot, kSlots> slots;

constexpr int kGraceSteps = 50;
constexpr long kGraceStepNanoseconds = 10'000'000;  // 50 x 10 ms

// Reaps the child if it has ended; true when it is gone (or was not ours to reap any more).
bool reaped(pid_t pid) noexcept {
  int status = 0;
  pid_t result = 0;
  do {
    result = ::waitpid(pid, &status, WNOHANG);
  } while (result < 0 && errno == EINTR);
  return result != 0;
}

void pause10ms() noexcept {
  timespec step{0, kGraceStepNanoseconds};
  while (::nanosleep(&step, &step) != 0 && errno == EINTR) {
  }
}

}  // namespace

// SIGTTOU is held for the call: the program is in the background until it has the terminal
// back.
void takeForegroundBack(int terminal, pid_t childGroup) noexcept {
  if (terminal < 0) return;
  const pid_t own = ::getpgrp();
  const pid_t current = ::tcgetpgrp(terminal);
  if (current <= 0 || current == own) return;
  const bool handedTo =
      childGroup > 0 ? current == childGroup : ::kill(-current, 0) != 0 && errno == ESRCH;
  if (!handedTo) return;
  sigset_t ttou;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigset_t previous;
  ::sigprocmask(SIG_BLOCK, &ttou, &previous);
  while (::tcsetpgrp(terminal, own) != 0 && errno == EINTR) {
  }
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void add(pid_t pid, Ending ending, int terminal) {
  for (Slot& slot : slots) {
    if (slot.pid.load() != 0) continue;
    slot.endSignal.store(ending == Ending::killed ? SIGKILL : SIGTERM);
    slot.terminal.store(terminal);
    slot.pid.store(pid);
    return;
  }
}

void forget(pid_t pid) noexcept {
  for (Slot& slot : slots) {
    if (slot.pid.load() != pid) continue;
    takeForegroundBack(slot.terminal.load(), pid);
    slot.terminal.store(-1);
    slot.pid.store(0);
  }
}

void endAll() noexcept {
  std::array<pid_t, kSlots> pids{};
  bool anyLeft = false;
  for (int i = 0; i < kSlots; ++i) {
    const pid_t pid = slots[static_cast<std::size_t>(i)].pid.load();
    if (pid <= 0) continue;
    pids[static_cast<std::size_t>(i)] = pid;
    anyLeft = true;
    ::kill(-pid, slots[static_cast<std::size_t>(i)].endSignal.load());
    // A stopped child would never act on SIGTERM.
    ::kill(-pid, SIGCONT);
  }
  for (int step = 0; anyLeft && step <= kGraceSteps; ++step) {
    if (step == kGraceSteps) {
      for (pid_t pid : pids) {
        if (pid > 0) ::kill(-pid, SIGKILL);
      }
    }
    anyLeft = false;
    for (pid_t& pid : pids) {
      if (pid <= 0) continue;
      if (reaped(pid)) {
        // Whatever the child started and left behind in its group goes with it.
        ::kill(-pid, SIGKILL);
        pid = 0;
      } else {
        anyLeft = true;
      }
    }
    if (anyLeft) pause10ms();
  }
  for (Slot& slot : slots) {
    const pid_t pid = slot.pid.load();
    if (pid == 0) continue;
    // Reaps a killed child that was still being torn down at the last look.
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    forget(pid);
  }
}

bool isChildGroup(pid_t group) noexcept {
  if (group <= 0) return false;
  for (const Slot& slot : slots) {
    if (slot.pid.load() == group) return true;
  }
  return false;
}

int terminalOf(pid_t pid) noexcept {
  for (const Slot& slot : slots) {
    if (slot.pid.load() == pid) return slot.terminal.load();
  }
  return -1;
}

}  // namespace pyrelkin::running_children
