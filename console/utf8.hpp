#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pyrelkin {

// Appends the UTF-8 form of a Unicode character (U+0000 to U+10FFFF): one byte below U+0080,
// two below U+0800, three below U+10000, four above. The caller passes characters only, never
// a surrogate or a value beyond U+10FFFF.
void appendUtf8(std::string& text, char32_t character);

// One UTF-8 character at the start of a text: its code and its length in bytes.
struct DecodedCharacter {
  char32_t code;
  std::size_t length;
};

// The character text starts with, or no value when text (not empty) does not start with a
// well-formed UTF-8 character: overlong forms, surrogates and values beyond U+10FFFF are not.
std::optional<DecodedCharacter> decodeUtf8(std::string_view text);

// Whether the whole text is well-formed UTF-8.
bool isUtf8(std::string_view text);

}  // namespace pyrelkin
