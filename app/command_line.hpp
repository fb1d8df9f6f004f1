#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace pyrelkin {

// The program's version, as the build gives it.
std::string programVersion();

// The usage text of `pyrelkin --help`.
std::string usageText();

// Answers the command line before the terminal is touched. Without arguments there is nothing to
// answer and the program runs (nullopt). "--help" and "--version" alone print their text on out
// and give status 0, or 74 with the write error on err when out cannot take it; anything else
// prints one line naming the argument and the usage on err and gives status 2. The argument is
// shown through the filter of outside text, its control characters as '?', so nothing typed on
// the command line reaches the terminal as an escape sequence.
std::optional<int> answerCommandLine(int argc, const char* const argv[], std::FILE* out,
                                     std::FILE* err);

}  // namespace pyrelkin
