#pragma once

#include <string_view>

namespace pyrelkin {

// The one owner of the program's signal dispositions while it has the terminal, and the
// emergency side of giving the terminal back.
//
// Every signal whose default action ends the process (console/host/signals.hpp lists them)
// is caught: the handler ends the children still running (console/host/running_children.hpp),
// resets the terminal, and raises the signal again with its default action, so that the shell
// sees the usual status (128 + the signal's number). Only async-signal-safe calls are used. A
// signal that was ignored when the program started (as under nohup) stays ignored. SIGPIPE is
// ignored: a spooler that stops reading is a write error of the printer, not the end of the
// program. SIGCHLD is at its default, so that children are waited for. SIGKILL cannot be caught,
// and the stop signals (SIGTSTP, SIGTTIN, SIGTTOU), SIGCHLD, SIGCONT, SIGWINCH and SIGURG do not
// end the process: SIGWINCH is the terminal's resize watch, SIGTSTP is left to curses. While a
// child runs with the terminal handed over, the child has the terminal's foreground
// (console/devices/child_process.hpp): Ctrl+C and Ctrl+Z typed then are the child's, and a
// signal sent to the program still ends it, and the child with it.
//
// In a sanitizer build, a fault the kernel raised (SIGSEGV, SIGBUS, SIGFPE, SIGILL) is passed on,
// once the terminal is back, to the sanitizer's own handler, which reports it; and a sanitizer's
// report ends the process through abort, so that the terminal is given back then too.
namespace terminal_restore {

// Saves the terminal modes of ttyFd and installs the dispositions; call it before curses
// starts, so that curses keeps its hands off SIGINT and SIGTERM. Returns false when the modes
// cannot be read (ttyFd is no terminal); nothing is installed then.
bool install(int ttyFd, int outputFd);

// The bytes written to the output before the modes are restored (attributes off, cursor shown,
// keypad off, cursor to the bottom row). Safe to call again at any time, e.g. after a resize.
void setResetSequence(std::string_view bytes);

// The line written to standard error once the terminal has been given back when a signal ends
// the program (what the program kept, and how to take it up again); empty for none. Prepared
// here beforehand, since the handler can only copy bytes. Safe to call again at any time.
void setEndMessage(std::string_view bytes);

// Puts back the signal dispositions found at install (the terminal has been given back).
void uninstall();

}  // namespace terminal_restore
}  // namespace pyrelkin
