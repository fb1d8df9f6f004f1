#pragma once

#include <string>
#include <string_view>

namespace pyrelkin {

// The text of a picture with its one numeric field rendered from value: the literal text
// before the field, the field, the literal text after it.
std::string formatPicture(std::string_view picture, float value);

// A number in the plain form: the sign position (blank or '-') and up to 7 significant digits.
// The caller adds the blank that follows a printed item.
std::string formatPlainNumber(float value);

}  // namespace pyrelkin
