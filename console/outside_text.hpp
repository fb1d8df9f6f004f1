#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pyrelkin {

// Text that comes from outside the program (a file the office wrote, a buyer file, what another
// program says, the environment, the command line) as the program may show or write it. One
// rule for every path, so that nothing read can act on a terminal:
//
// - Text that is well-formed UTF-8 is read as UTF-8; any other text is read as code page 437
//   bytes (a file saved by a PC editor), so that its bytes 0x80 to 0x9F are the letters Ç, ü,
//   é ... of the screen, never control codes.
// - Control characters are the C0 codes (U+0000 to U+001F, NUL, ESC, CR and LF among them), DEL
//   and the C1 codes (U+0080 to U+009F, written in UTF-8 as 0xC2 0x80 to 0xC2 0x9F; U+009B
//   alone is a whole control sequence introducer). So are the characters that reverse the
//   direction of the text around them (U+202A to U+202E, U+2066 to U+2069), which would make
//   a line read otherwise than it is written. None of them is ever passed on.
// - The result is cut to longest characters.

// What becomes of a control character.
enum class ControlCharacters {
  dropped,  // left out: text carried into the screens and outputs (office lines, names, ids)
  marked,   // shown as '?': a name quoted in a message, so that the reader sees where it was
};

// The text in UTF-8, as the screen shows it, every character kept; control characters are
// dropped, and a character that does not take one column on the terminal (a wide one, a
// combining mark, a zero-width one: see takesOneColumn) is shown as '?'.
std::string screenTextFrom(std::string_view raw, std::size_t longest);

// The first line of raw (up to its first CR or LF) as screenTextFrom gives it.
std::string firstScreenLineFrom(std::string_view raw, std::size_t longest);

// The text in UTF-8, for the terminal outside the screen (messages on standard error, notices
// while the terminal is handed over) and for the subcommands' outputs. Every character that is
// not a control character is kept, wide and zero-width ones too.
std::string utf8TextFrom(std::string_view raw, std::size_t longest,
                         ControlCharacters controls = ControlCharacters::dropped);

}  // namespace pyrelkin
