#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pyrelkin {

// Code page 437, the character set of the program's box characters and of text files that are
// not UTF-8, against Unicode.

// The shape a code page 437 byte shows on the screen. Bytes 0x01 to 0x1F and 0x7F are the PC's
// picture glyphs (smileys, card suits, arrows, the house), not control codes; 0x00 shows as a
// blank.
char32_t glyphOf(unsigned char byte);

// The code page 437 byte of a printable character (what the display draws with curses' line
// characters where the locale lacks the box characters): 0x20 to 0xFF without 0x7F. Control
// characters, the picture glyphs of the control bytes and characters that code page 437 lacks have
// none.
std::optional<unsigned char> codePageByteOf(char32_t character);

// Whether a character is one of the shapes code page 437 shows (its pictures of the control
// bytes included).
bool isCodePageSign(char32_t character);

// A text of the screen or a report as UTF-8, for a reader that expects it (the print spooler's
// text queues, the kept file): well-formed UTF-8 stays as it is; any other text is code page
// 437, whose bytes below 0x80 stay as they are, control codes and line ends included, and each
// byte from 0x80 on becomes its character.
std::string utf8FromCodePage(std::string_view text);

}  // namespace pyrelkin
