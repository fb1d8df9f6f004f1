#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pyrelkin {

// The characters of the program's screen and printed reports, and how a text is read as them.
//
// Every text handed to the console (the screen, the report channel, the line editor's keys) is
// UTF-8. A text that is not well-formed UTF-8 is read as code page 437 bytes, the rule of
// outside text: the program's own box characters are code page 437 bytes (console.hpp), and a
// text written in code page 437 reads as it always has.

// Whether a character takes exactly one column on the terminal. A fixed rule rather than the
// C library's wcwidth, so that what a file shows and an entry takes never depends on the
// locale: printable ASCII, the signs code page 437 shows, and the letters and signs of the
// alphabets written one letter a column (Latin with its extensions, IPA and the spacing
// modifiers, Greek, Cyrillic) with the punctuation, spaces, super- and subscripts, currency,
// letterlike, number-form, arrow, mathematical, box-drawing, block and geometric signs that
// terminals draw in one column. Not: control characters, combining marks, zero-width and
// direction characters, the soft hyphen, wide characters (CJK, emoji), and the other scripts.
bool takesOneColumn(char32_t character);

// The characters of a text handed to the console: UTF-8 decoded, or, when the text is not
// well-formed UTF-8, each byte its code page 437 character (bytes below 0x80 as they are).
std::u32string charactersOf(std::string_view text);

// The number of characters of such a text: the columns it takes, as the screen and the
// printer hold only characters of one column.
std::size_t columnsOf(std::string_view text);

// Characters in UTF-8.
std::string utf8Of(std::u32string_view characters);

}  // namespace pyrelkin
