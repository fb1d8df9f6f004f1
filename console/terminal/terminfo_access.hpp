#pragma once

#include <string>

namespace pyrelkin::terminfo {

// Terminal-description questions that need curses' term.h, whose capability macros (bell,
// lines, columns, ...) must stay out of every other file. Only the curses terminal uses these.

// Whether a terminal of this type can show the program: its description is found and it
// addresses the cursor, by which the screen is drawn (a terminal without colours shows the
// heading colours in reverse video instead). Reads the description without writing anything.
bool typeIsUsable(const char* type);

// Makes the curses terminal just started stay on the main screen, so that what the program
// leaves at the end stays in view: the alternate-screen switch (enter and exit "cup mode") is
// emptied in its description. Starting curses has already queued the switch itself; the
// returned sequence switches back, to be sent once that has gone out (empty: nothing to undo).
std::string keepMainScreen();

}  // namespace pyrelkin::terminfo
