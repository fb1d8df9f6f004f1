#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pyrelkin {

// Text that comes from outside the program (a file the office wrote, what another program
// says) as the screen may show it: UTF-8 is turned into code page 437 (characters without a
// code page byte are dropped), text that is not UTF-8 is taken as code page 437 bytes, control
// characters are dropped, so that nothing read can act on the terminal; the result is cut to
// longest characters.
std::string screenTextFrom(std::string_view raw, std::size_t longest);

// The first line of raw (up to its line feed) as screenTextFrom gives it.
std::string firstScreenLineFrom(std::string_view raw, std::size_t longest);

}  // namespace pyrelkin
