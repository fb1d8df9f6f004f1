#include "console/terminal/terminal_restore.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "console/host/running_children.hpp"
#include "console/host/signals.hpp"
#include "console/host/write_all.hpp"

// Built with AddressSanitizer or UndefinedBehaviorSanitizer (gcc and clang say so differently).
#if defined(__SANITIZE_ADDRESS__)
#define PYRELKIN_WITH_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define PYRELKIN_WITH_SANITIZER 1
#endif
#endif

namespace pyrelkin::terminal_restore {
namespace {

constexpr std::size_t kResetCapacity = 256;
constexpr std::size_t kMaxSignals = 64;

// Everything the handler reads is prepared beforehand. The reset sequence is double-buffered:
// the main code fills the buffer not in use and then switches the index, so a signal arriving
// in between still finds a complete sequence.
struct ResetBuffer {
  std::array<char, kResetCapacity> bytes{};
  std::size_t length = 0;
};
std::array<ResetBuffer, 2> resetBuffers;
std::atomic<int> activeBuffer{0};

// The end message, double-buffered as the reset is: a file's name may be long.
constexpr std::size_t kMessageCapacity = 8192;
struct MessageBuffer {
  std::array<char, kMessageCapacity> bytes{};
  std::size_t length = 0;
};
std::array<MessageBuffer, 2> messageBuffers;
std::atomic<int> activeMessage{0};
static_assert(std::atomic<int>::is_always_lock_free);

termios savedModes{};
int savedTtyFd = -1;
int savedOutputFd = -1;
// The terminal opened a second time, without blocking, for the reset: a write to a terminal
// whose output is held (Ctrl+S) would otherwise wait in the kernel with every signal held.
// Its own open file, so that the flag does not reach the descriptors the shell shares.
int resetFd = -1;
// Whether standard error is the terminal the reset goes to.
bool errorIsTheTerminal = false;
volatile std::sig_atomic_t installed = 0;

// The dispositions changed at install, with what was there before.
struct Changed {
  int signalNumber = 0;
  struct sigaction previous {};
};
std::array<Changed, kMaxSignals + 2> changed{};
std::size_t changedCount = 0;

// A stack of its own for the handler, so that a stack overflow (SIGSEGV) is handled too.
alignas(16) std::array<char, 64 * 1024> handlerStack{};
bool stackInstalled = false;

// A handler that was there before install and wants a fault passed on to it: a sanitizer's,
// which reports the fault with its stack. Null for a signal sent from outside.
const struct sigaction* chainedAction(int signalNumber, const siginfo_t* info);

// Whether the terminal's foreground is another's than the program's: the shell's, once the
// program has been stopped or sent to the background. Its terminal is then left as it is.
bool terminalIsTheShells() noexcept {
  if (savedTtyFd < 0) return false;
  const pid_t foreground = ::tcgetpgrp(savedTtyFd);
  return foreground > 0 && foreground != ::getpgrp() && !running_children::isChildGroup(foreground);
}

// Writes the reset without ever waiting for good: the output is started again first, as Ctrl+Q
// would (the program is ending; output held by Ctrl+S would hold the pager's end and this
// reset), and what a terminal still does not take within about half a second is left unwritten.
void writeReset(std::string_view bytes) noexcept {
  if (resetFd < 0) {
    if (savedOutputFd >= 0) writeAll(savedOutputFd, bytes);
    return;
  }
  for (int step = 0; !bytes.empty() && step < 50; ++step) {
    const ssize_t written = ::write(resetFd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno != EINTR && errno != EAGAIN) {
      return;
    } else {
      pollfd writable{resetFd, POLLOUT, 0};
      ::poll(&writable, 1, 10);
    }
  }
}

// Starts output held by Ctrl+S again. Stopping it first is what makes the start take: a start
// alone does not end a hold the keyboard made.
void startHeldOutput() noexcept {
  if (savedTtyFd < 0) return;
  ::tcflow(savedTtyFd, TCOOFF);
  ::tcflow(savedTtyFd, TCOON);
}

extern "C" void restoreAndDie(int signalNumber, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  // The terminal is the program's or its child's: output held there is started again, so that
  // the pager can end and the reset reach the terminal.
  const bool shells = terminalIsTheShells();
  if (!shells) startHeldOutput();
  // The children first: a pager resets the terminal as it ends, and the program's reset must
  // come after it.
  running_children::endAll();
  const ResetBuffer& reset = resetBuffers[static_cast<std::size_t>(activeBuffer.load())];
  if (!shells && !terminalIsTheShells()) {
    writeReset({reset.bytes.data(), reset.length});
    if (savedTtyFd >= 0) ::tcsetattr(savedTtyFd, TCSANOW, &savedModes);
  }
  // On the terminal it is written as the reset is, never waiting for good; elsewhere as any
  // write, whether or not a standard error that has gone away takes it.
  const MessageBuffer& message = messageBuffers[static_cast<std::size_t>(activeMessage.load())];
  if (message.length > 0) {
    if (errorIsTheTerminal) {
      writeReset({message.bytes.data(), message.length});
    } else {
      writeAll(STDERR_FILENO, {message.bytes.data(), message.length});
    }
  }
  // The terminal is back; the sanitizer's report of a real fault follows, and its end.
  if (const struct sigaction* chained = chainedAction(signalNumber, info)) {
    chained->sa_sigaction(signalNumber, info, context);
  }
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  sigemptyset(&defaults.sa_mask);
  ::sigaction(signalNumber, &defaults, nullptr);
  // Blocked while this handler runs; delivered with the default action as soon as it returns
  // (a fault re-executes the faulting instruction and meets the default action too).
  ::raise(signalNumber);
  errno = savedErrno;
}

void setAction(int signalNumber, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigfillset(&action.sa_mask);
  ::sigaction(signalNumber, &action, previous);
}

void setRestoreAction(int signalNumber, struct sigaction* previous) {
  struct sigaction action {};
  action.sa_sigaction = restoreAndDie;
  // Nothing else runs while the terminal is being reset; SIGTTOU among them, so that the
  // terminal can be set while a child still has its foreground.
  sigfillset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO | (stackInstalled ? SA_ONSTACK : 0);
  ::sigaction(signalNumber, &action, previous);
}

bool ignoredNow(int signalNumber) {
  struct sigaction current {};
  return ::sigaction(signalNumber, nullptr, &current) == 0 &&
         (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN;
}

const struct sigaction* chainedAction(int signalNumber, const siginfo_t* info) {
  // Only a fault the kernel raised (si_code > 0); a signal sent with kill ends with its default
  // action, so that the status stays 128 + n.
  const bool fault = signalNumber == SIGSEGV || signalNumber == SIGBUS || signalNumber == SIGFPE ||
                     signalNumber == SIGILL;
  if (!fault || info == nullptr || info->si_code <= 0) return nullptr;
  for (std::size_t i = 0; i < changedCount; ++i) {
    const struct sigaction& previous = changed[i].previous;
    if (changed[i].signalNumber == signalNumber && (previous.sa_flags & SA_SIGINFO) != 0 &&
        previous.sa_sigaction != nullptr) {
      return &previous;
    }
  }
  return nullptr;
}

}  // namespace

bool install(int ttyFd, int outputFd) {
  if (installed) return true;
  if (::tcgetattr(ttyFd, &savedModes) != 0) return false;
  savedTtyFd = ttyFd;
  savedOutputFd = outputFd;
  if (resetFd < 0 && ::isatty(outputFd) == 1) {
    if (const char* name = ::ttyname(outputFd)) {
      resetFd = ::open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }
  }

  struct stat output {};
  struct stat error {};
  errorIsTheTerminal = resetFd >= 0 && ::fstat(outputFd, &output) == 0 &&
                       ::fstat(STDERR_FILENO, &error) == 0 && S_ISCHR(error.st_mode) &&
                       error.st_rdev == output.st_rdev;

  stack_t stack{};
  stack.ss_sp = handlerStack.data();
  stack.ss_size = handlerStack.size();
  stackInstalled = ::sigaltstack(&stack, nullptr) == 0;

  changedCount = 0;
  // A signal inherited as ignored (as under nohup) stays ignored; every other one gets the
  // handler.
  for (int signalNumber : host_signals::terminatingSignals()) {
    if (changedCount >= kMaxSignals) break;
    if (ignoredNow(signalNumber)) {
      host_signals::noteIgnoredAtStart(signalNumber);
      continue;
    }
    Changed& entry = changed[changedCount++];
    entry.signalNumber = signalNumber;
    setRestoreAction(signalNumber, &entry.previous);
  }
  // Children are waited for: SIGCHLD ignored (inherited so) would reap them unseen, and a
  // spooler's refusal would pass for success.
  if (ignoredNow(SIGCHLD)) {
    Changed& entry = changed[changedCount++];
    entry.signalNumber = SIGCHLD;
    setAction(SIGCHLD, SIG_DFL, &entry.previous);
  }
  if (ignoredNow(SIGPIPE)) {
    host_signals::noteIgnoredAtStart(SIGPIPE);
  } else {
    Changed& entry = changed[changedCount++];
    entry.signalNumber = SIGPIPE;
    setAction(SIGPIPE, SIG_IGN, &entry.previous);
  }
  installed = 1;
  return true;
}

void setResetSequence(std::string_view bytes) {
  const int next = 1 - activeBuffer.load();
  ResetBuffer& buffer = resetBuffers[static_cast<std::size_t>(next)];
  buffer.length = std::min(bytes.size(), kResetCapacity);
  if (buffer.length > 0) std::memcpy(buffer.bytes.data(), bytes.data(), buffer.length);
  activeBuffer.store(next);
}

void setEndMessage(std::string_view bytes) {
  const int next = 1 - activeMessage.load();
  MessageBuffer& buffer = messageBuffers[static_cast<std::size_t>(next)];
  buffer.length = std::min(bytes.size(), kMessageCapacity);
  // An empty view may hold no pointer at all, which memcpy may not be given.
  if (buffer.length > 0) std::memcpy(buffer.bytes.data(), bytes.data(), buffer.length);
  activeMessage.store(next);
}

void uninstall() {
  if (!installed) return;
  for (std::size_t i = 0; i < changedCount; ++i) {
    ::sigaction(changed[i].signalNumber, &changed[i].previous, nullptr);
  }
  changedCount = 0;
  if (resetFd >= 0) {
    ::close(resetFd);
    resetFd = -1;
  }
  if (stackInstalled) {
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    ::sigaltstack(&off, nullptr);
    stackInstalled = false;
  }
  installed = 0;
}

}  // namespace pyrelkin::terminal_restore

#if defined(PYRELKIN_WITH_SANITIZER)
// A sanitizer's report ends the process with a plain _exit that no handler sees; ending it
// with abort instead lets restoreAndDie give the terminal back. ASAN_OPTIONS and UBSAN_OPTIONS
// still take precedence.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
  return "abort_on_error=1";
}
extern "C" __attribute__((used, visibility("default"))) const char* __ubsan_default_options() {
  return "abort_on_error=1:print_stacktrace=1";
}
#endif
