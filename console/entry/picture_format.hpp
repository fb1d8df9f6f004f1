#pragma once

#include <string>
#include <string_view>

namespace pyrelkin {

// The text of a picture with its one numeric field rendered from value: the literal text
// before the field, the field, the literal text after it. Rounding is half up on the exact
// decimal value of the float. A value too wide for the field is flagged by '%'.
// Beyond the program's own pictures: a picture without a field gives its text followed by the
// plain form of the value; a control character in the literal text shows as '?'; a value that
// is not a number or is infinite shows as "%NAN", "%INF" or "%-INF" (with '$' after the sign in
// a dollar field); negative zero shows as zero.
std::string formatPicture(std::string_view picture, float value);

// A picture split at its one numeric field: the literal text before it, the field itself
// ("$$###,###.##"), and the literal text after it; a picture without a field is all before.
struct PictureParts {
  std::string_view before;
  std::string_view field;
  std::string_view after;
};
PictureParts pictureParts(std::string_view picture);

// A number in the plain form: the sign position (blank or '-') and up to 7 significant digits.
// The caller adds the blank that follows a printed item. Not a number and the infinities give
// " NAN", " INF" and "-INF".
std::string formatPlainNumber(float value);

}  // namespace pyrelkin
