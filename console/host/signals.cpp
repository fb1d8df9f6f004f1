/*
 * Builds a table of terminating signals once and serves it as a span, as additions to a caller's
 * set, and as the mask a scope guard blocks in the calling thread. A separate set collects signals
 * noted as ignored at start; the children's default set is a full set minus these, so they must be
 * noted before it is asked for.
 */
#include "console/host/signals.hpp"

#include <pthread.h>

#include <array>
#include <cstddef>

namespace pyrelkin::host_signals {
namespace {

// On x86 Linux with glibc, 18 listed, 3 conditional and 31 real-time signals take 52 places; add
// drops whatever exceeds 64.
constexpr std::size_t kCapacity = 64;

struct SignalList {
  std::array<int, kCapacity> numbers{};
  std::size_t count = 0;

  void add(int signalNumber) {
    if (count < numbers.size()) numbers[count++] = signalNumber;
  }
};

SignalList makeList() {
  SignalList list;
  for (int number :
       {SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1, SIGSEGV,
        SIGUSR2, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS}) {
    list.add(number);
  }
#ifdef SIGSTKFLT
  list.add(SIGSTKFLT);
#endif
#ifdef SIGPWR
  list.add(SIGPWR);
#endif
#ifdef SIGIO
  list.add(SIGIO);
#endif
#ifdef SIGEMT
  list.add(SIGEMT);
#endif
#ifdef SIGLOST
  list.add(SIGLOST);
#endif
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) list.add(number);
  return list;
}

const SignalList& list() {
  // Static storage keeps the returned spans valid after the call.
  static const SignalList signals = makeList();
  return signals;
}

sigset_t ignoredAtStart = [] {
  sigset_t none;
  sigemptyset(&none);
  return none;
}();

}  // namespace

std::span<const int> terminatingSignals() {
  const SignalList& signals = list();
  return {signals.numbers.data(), signals.count};
}

void addTerminatingSignals(sigset_t& set) {
  for (int number : terminatingSignals()) sigaddset(&set, number);
}

void noteIgnoredAtStart(int signalNumber) { sigaddset(&ignoredAtStart, signalNumber); }

sigset_t childDefaultSignals() {
  sigset_t result;
  sigfillset(&result);
  for (int number = 1; number < NSIG; ++number) {
    // Comparing with 1 also passes over numbers sigismember rejects with -1.
    if (sigismember(&ignoredAtStart, number) == 1) sigdelset(&result, number);
  }
  return result;
}

TerminatingSignalsHeld::TerminatingSignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  addTerminatingSignals(held);
  pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

TerminatingSignalsHeld::~TerminatingSignalsHeld() {
  // Restoring the saved mask, not unblocking, lets an inner guard end while an outer one still
  // holds the signals.
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace pyrelkin::host_signals
