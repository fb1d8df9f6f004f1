#pragma once

namespace pyrelkin {

// Takes the character set of the user's locale settings for the terminal's bytes. A UTF-8
// locale that is asked for but not installed is taken as the built-in C.UTF-8: the terminal
// still speaks UTF-8. Returns whether the terminal's bytes are UTF-8.
bool adoptTerminalLocale();

}  // namespace pyrelkin
