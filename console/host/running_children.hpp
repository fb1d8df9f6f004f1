#pragma once

#include <sys/types.h>

namespace pyrelkin::running_children {

// How a child still running is ended when the program ends before it: a command the user runs
// (the pager) is asked to end with SIGTERM, then killed if it has not gone within a short
// while; a print job is killed at once, before its input is closed, so that the spooler never
// takes a half report for a whole one.
enum class Ending { asked, killed };

// Records a child that leads its own process group. When it was given the foreground of
// terminal (a descriptor, or -1), the foreground comes back to the program when the child is
// forgotten or ended. Call with the terminating signals held (host_signals), so that no signal
// finds the child started but not recorded.
void add(pid_t pid, Ending ending, int terminal);

// Forgets a child that has been reaped, and takes the terminal's foreground back if the child
// had it. Call with the terminating signals held, right after reaping.
void forget(pid_t pid) noexcept;

// Ends every recorded child and its process group, reaps it, takes the terminal's foreground
// back and forgets it; waits at most about half a second for children that were asked to end,
// then kills them. What is left of a child's group once the child has gone is killed.
// Uses only async-signal-safe calls: the handler of a terminating signal calls it before the
// program dies, and the program calls it when its terminal has gone away.
void endAll() noexcept;

// Gives the foreground of terminal (a descriptor, or -1 for none) back to the program's own
// process group, if another group has it: for a child that was given the terminal but could not
// run its program. Async-signal-safe.
void takeForegroundBack(int terminal) noexcept;

// The terminal a recorded child was given the foreground of, or -1.
int terminalOf(pid_t pid) noexcept;

}  // namespace pyrelkin::running_children
