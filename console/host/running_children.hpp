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
// forgotten or ended, if the child's group still has it. Call with the terminating signals held
// (host_signals), so that no signal finds the child started but not recorded.
void add(pid_t pid, Ending ending, int terminal);

// Forgets a child that has been reaped, and takes the terminal's foreground back if the child's
// group still has it. Call with the terminating signals held, right after reaping.
void forget(pid_t pid) noexcept;

// Ends every recorded child and its process group, reaps it, takes the terminal's foreground
// back and forgets it; waits at most about half a second for children that were asked to end,
// then kills them. What is left of a child's group once the child has gone is killed.
// Uses only async-signal-safe calls: the handler of a terminating signal calls it before the
// program dies, and the program calls it when its terminal has gone away.
void endAll() noexcept;

// Gives the foreground of terminal (a descriptor, or -1 for none) back to the program's own
// process group, but only from the group the program handed it to: childGroup, or, when that
// is not known (-1: a child that took the terminal but could not run its program), a group
// with no process left in it. The foreground of any other group is left alone: it is the
// shell's when the program has been stopped or sent to the background, and taking it would
// leave the shell without its terminal. Async-signal-safe.
void takeForegroundBack(int terminal, pid_t childGroup) noexcept;

// Whether group is the process group of a recorded child (each child leads its own).
// Async-signal-safe.
bool isChildGroup(pid_t group) noexcept;

// The terminal a recorded child was given the foreground of, or -1.
int terminalOf(pid_t pid) noexcept;

}  // namespace pyrelkin::running_children
