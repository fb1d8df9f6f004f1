#include "console/terminal/terminal_restore.hpp"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace pyrelkin::terminal_restore {
namespace {

constexpr std::array<int, 9> kFatalSignals = {SIGINT,  SIGTERM, SIGQUIT, SIGHUP, SIGSEGV,
                                              SIGABRT, SIGBUS,  SIGFPE,  SIGILL};
constexpr std::size_t kResetCapacity = 256;

// Everything the handler reads is prepared beforehand. The reset sequence is double-buffered:
// the main code fills the buffer not in use and then switches the index, so a signal arriving
// in between still finds a complete sequence.
struct ResetBuffer {
  std::array<char, kResetCapacity> bytes{};
  std::size_t length = 0;
};
std::array<ResetBuffer, 2> resetBuffers;
std::atomic<int> activeBuffer{0};
static_assert(std::atomic<int>::is_always_lock_free);

termios savedModes{};
int savedTtyFd = -1;
int savedOutputFd = -1;
volatile std::sig_atomic_t installed = 0;
std::array<struct sigaction, kFatalSignals.size()> previousActions{};

void writeAll(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, bytes, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

extern "C" void restoreAndDie(int signalNumber) {
  const int savedErrno = errno;
  const ResetBuffer& reset = resetBuffers[static_cast<std::size_t>(activeBuffer.load())];
  if (savedOutputFd >= 0) writeAll(savedOutputFd, reset.bytes.data(), reset.length);
  if (savedTtyFd >= 0) ::tcsetattr(savedTtyFd, TCSANOW, &savedModes);
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  sigemptyset(&defaults.sa_mask);
  ::sigaction(signalNumber, &defaults, nullptr);
  // Blocked while this handler runs; delivered with the default action as soon as it returns
  // (a fault re-executes the faulting instruction and meets the default action too).
  ::raise(signalNumber);
  errno = savedErrno;
}

void setHandler(int signalNumber, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // Keep every other terminating signal out while the terminal is being reset.
  for (int other : kFatalSignals) sigaddset(&action.sa_mask, other);
  action.sa_flags = 0;
  ::sigaction(signalNumber, &action, previous);
}

}  // namespace

bool install(int ttyFd, int outputFd) {
  if (::tcgetattr(ttyFd, &savedModes) != 0) return false;
  savedTtyFd = ttyFd;
  savedOutputFd = outputFd;
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    setHandler(kFatalSignals[i], restoreAndDie, &previousActions[i]);
  }
  installed = 1;
  return true;
}

void setResetSequence(std::string_view bytes) {
  const int next = 1 - activeBuffer.load();
  ResetBuffer& buffer = resetBuffers[static_cast<std::size_t>(next)];
  buffer.length = std::min(bytes.size(), kResetCapacity);
  std::memcpy(buffer.bytes.data(), bytes.data(), buffer.length);
  activeBuffer.store(next);
}

void suspendInterrupts() {
  if (!installed) return;
  setHandler(SIGINT, SIG_IGN, nullptr);
  setHandler(SIGQUIT, SIG_IGN, nullptr);
}

void resumeInterrupts() {
  if (!installed) return;
  setHandler(SIGINT, restoreAndDie, nullptr);
  setHandler(SIGQUIT, restoreAndDie, nullptr);
}

void uninstall() {
  if (!installed) return;
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    ::sigaction(kFatalSignals[i], &previousActions[i], nullptr);
  }
  installed = 0;
}

}  // namespace pyrelkin::terminal_restore
