#pragma once

#include <csignal>
#include <span>

namespace pyrelkin::host_signals {

// Every signal whose default action ends the process, real-time signals included, except
// SIGKILL (which cannot be caught) and SIGPIPE (which the program ignores: a spooler that stops
// reading is a write error, not the end of the program).
std::span<const int> terminatingSignals();
void addTerminatingSignals(sigset_t& set);

// The signals a started program gets at their default disposition: all of them, except the
// ones the program itself found ignored when it started (as under nohup), which its children
// keep ignored, as a shell's would.
void noteIgnoredAtStart(int signalNumber);
sigset_t childDefaultSignals();

// Holds the terminating signals back for its lifetime: for the steps between starting a child
// and recording it, or between reaping it and forgetting it, so that a handler never sees one
// without the other.
class TerminatingSignalsHeld {
 public:
  TerminatingSignalsHeld();
  ~TerminatingSignalsHeld();
  TerminatingSignalsHeld(const TerminatingSignalsHeld&) = delete;
  TerminatingSignalsHeld& operator=(const TerminatingSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace pyrelkin::host_signals
