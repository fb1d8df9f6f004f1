#pragma once

#include <string>

namespace pyrelkin {

// Appends the UTF-8 form of a Unicode character (U+0000 to U+10FFFF): one byte below U+0080,
// two below U+0800, three below U+10000, four above. The caller passes characters only, never
// a surrogate or a value beyond U+10FFFF.
void appendUtf8(std::string& text, char32_t character);

}  // namespace pyrelkin
