#pragma once

#include <string_view>

namespace pyrelkin {

// The emergency side of giving the terminal back: when a signal ends the program (sent from
// outside, or a crash), the terminal is reset before the process dies, using only
// async-signal-safe calls, and the signal is then raised again with its default action so that
// the shell sees the usual status (128 + the signal's number).
//
// Handled: SIGINT, SIGTERM, SIGQUIT, SIGHUP, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL. SIGWINCH
// is the terminal's own (CursesTerminal watches it for resizes); SIGTSTP is left to curses.
namespace terminal_restore {

// Saves the terminal modes of ttyFd and installs the handlers; call it before curses starts, so
// that curses keeps its hands off SIGINT and SIGTERM. Returns false when the modes cannot be
// read (ttyFd is no terminal).
bool install(int ttyFd, int outputFd);

// The bytes written to the output before the modes are restored (attributes off, cursor shown,
// keypad off, cursor to the bottom row). Safe to call again at any time, e.g. after a resize.
void setResetSequence(std::string_view bytes);

// While a child process has the terminal, Ctrl+C and Ctrl+\ are the child's business: the
// program ignores SIGINT and SIGQUIT until resumeInterrupts.
void suspendInterrupts();
void resumeInterrupts();

// Puts back the signal dispositions found at install (the terminal has been given back).
void uninstall();

}  // namespace terminal_restore
}  // namespace pyrelkin
