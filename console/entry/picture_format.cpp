#include "console/entry/picture_format.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "console/entry/decimal_expansion.hpp"

namespace pyrelkin {

namespace {

using decimal::Expansion;

// The one numeric field of a picture.
struct Field {
  std::size_t begin = 0;
  std::size_t end = 0;  // one past the field's last character
  int width = 0;        // picture characters before the point: '#', ',' and both of "$$"
  bool point = false;
  int decimals = 0;     // '#' after the point
  bool dollar = false;  // begins with "$$": a '$' floats in front of the first digit
  bool grouping = false;
};

// A field begins at the first '#', at the first "$$", or at a '.' directly followed by '#'.
// Everything before it is literal text: a single '$' or a '.' before other text ("H.O INS.")
// starts nothing.
bool findField(std::string_view picture, Field& field) {
  const std::size_t size = picture.size();
  std::size_t i = 0;
  for (; i < size; ++i) {
    const char c = picture[i];
    const bool next = i + 1 < size;
    if (c == '#' || (c == '$' && next && picture[i + 1] == '$') ||
        (c == '.' && next && picture[i + 1] == '#')) {
      break;
    }
  }
  if (i == size) return false;

  field.begin = i;
  std::size_t j = i;
  if (picture[j] != '.') {
    if (picture[j] == '$') {
      field.dollar = true;
      field.width = 2;
      j += 2;
    }
    for (; j < size && (picture[j] == '#' || picture[j] == ','); ++j) {
      ++field.width;
      if (picture[j] == ',') field.grouping = true;
    }
  }
  if (j < size && picture[j] == '.') {
    field.point = true;
    for (++j; j < size && picture[j] == '#'; ++j) ++field.decimals;
  }
  field.end = j;
  return true;
}

// Literal picture text as it stands, except that a control character, which no picture of the
// program holds, shows as '?' rather than reaching the terminal.
void appendLiteral(std::string& out, std::string_view text) {
  const std::size_t start = out.size();
  out.append(text);
  for (std::size_t i = start; i < out.size(); ++i) {
    const auto code = static_cast<unsigned char>(out[i]);
    if (code < 0x20 || code == 0x7F) out[i] = '?';
  }
}

void appendExponent(std::string& out, int exponent) {
  out += exponent < 0 ? '-' : '+';
  const unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
  if (magnitude < 10) out += '0';
  out += std::to_string(magnitude);
}

// The integer digits 0 .. digits-1 of x, with a comma between groups of three counted from the
// point when grouping.
void appendInteger(std::string& out, const Expansion& x, int digits, bool grouping) {
  for (int i = 0; i < digits; ++i) {
    if (grouping && i > 0 && (digits - i) % 3 == 0) out += ',';
    out += static_cast<char>('0' + x.at(i));
  }
}

void appendDecimals(std::string& out, const Expansion& x, const Field& field) {
  if (!field.point) return;
  out += '.';
  for (int j = 0; j < field.decimals; ++j) out += static_cast<char>('0' + x.at(x.point + j));
}

// The form for a value too wide for its field by more than four characters: K digits before the
// point, where K is the width less one (less one more for the '$'), the decimals, and the
// exponent that puts the point there. A field too narrow to leave one digit still shows one.
void appendExponentField(std::string& out, float magnitude, bool negative, const Field& field) {
  const int before = std::max(1, field.width - 1 - (field.dollar ? 1 : 0));
  const int significant = before + field.decimals;
  Expansion x = decimal::expand(magnitude, 0, significant + 1);
  decimal::roundHalfUpAt(x, x.firstSignificant() + significant);
  const int first = x.firstSignificant();  // the carry of rounding may have moved it

  out += '%';
  out += negative ? '-' : ' ';
  if (field.dollar) out += '$';
  for (int i = 0; i < before; ++i) out += static_cast<char>('0' + x.at(first + i));
  if (field.point) {
    out += '.';
    for (int i = 0; i < field.decimals; ++i) {
      out += static_cast<char>('0' + x.at(first + before + i));
    }
  }
  out += 'E';
  appendExponent(out, x.point - first - before);
}

void appendField(std::string& out, float value, const Field& field) {
  if (!std::isfinite(value)) {
    // Only absurd arithmetic gives such a value; it is shown as an overflowed field.
    out += '%';
    if (std::isnan(value)) {
      if (field.dollar) out += '$';
      out += "NAN";
    } else {
      if (value < 0) out += '-';
      if (field.dollar) out += '$';
      out += "INF";
    }
    return;
  }

  // The sign is taken before rounding, so a small negative amount keeps it: -0.4 shows as -$0.
  // Negative zero counts as zero.
  const bool negative = value < 0;
  const float magnitude = std::fabs(value);
  Expansion x = decimal::expand(magnitude, field.decimals + 1, 0);
  decimal::roundHalfUpAt(x, x.point + field.decimals);

  const int digits = x.point;  // before the point; 0 below 1
  const int integerLength = field.grouping && digits > 0 ? digits + (digits - 1) / 3 : digits;
  const int needed = integerLength + (field.dollar ? 1 : 0) + (negative ? 1 : 0);

  if (needed <= field.width) {
    const int spare = field.width - needed;
    // An empty integer part gives up one spare position to a '0' before the point.
    const bool leadingZero = digits == 0 && spare > 0;
    out.append(static_cast<std::size_t>(spare - (leadingZero ? 1 : 0)), ' ');
    if (negative) out += '-';
    if (field.dollar) out += '$';
    if (leadingZero) {
      out += '0';
    } else {
      appendInteger(out, x, digits, field.grouping);
    }
    appendDecimals(out, x, field);
  } else if (needed - field.width <= 4) {
    // A slight overflow prints every character, flagged by '%', and pushes the text after it.
    out += '%';
    if (negative) out += '-';
    if (field.dollar) out += '$';
    appendInteger(out, x, digits, field.grouping);
    appendDecimals(out, x, field);
  } else {
    appendExponentField(out, magnitude, negative, field);
  }
}

}  // namespace

PictureParts pictureParts(std::string_view picture) {
  Field field;
  if (!findField(picture, field)) return {picture, {}, {}};
  return {picture.substr(0, field.begin), picture.substr(field.begin, field.end - field.begin),
          picture.substr(field.end)};
}

std::string formatPicture(std::string_view picture, float value) {
  std::string out;
  Field field;
  if (!findField(picture, field)) {
    // A picture without a field still shows its value: the text, then the plain form.
    out.reserve(picture.size() + 16);
    appendLiteral(out, picture);
    out += formatPlainNumber(value);
    return out;
  }
  out.reserve(picture.size() + 16);
  appendLiteral(out, picture.substr(0, field.begin));
  appendField(out, value, field);
  appendLiteral(out, picture.substr(field.end));
  return out;
}

std::string formatPlainNumber(float value) {
  if (std::isnan(value)) return " NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : " INF";
  if (value == 0) return " 0";  // negative zero included

  constexpr int kSignificant = 7;
  std::string out;
  out += value < 0 ? '-' : ' ';
  Expansion x = decimal::expand(std::fabs(value), 0, kSignificant + 1);
  decimal::roundHalfUpAt(x, x.firstSignificant() + kSignificant);
  const int first = x.firstSignificant();

  // The significant digits without trailing zeros; the value is value = .digits * 10^e.
  char digits[kSignificant];
  int n = 0;
  for (int i = 0; i < kSignificant; ++i) {
    digits[i] = static_cast<char>('0' + x.at(first + i));
    if (digits[i] != '0') n = i + 1;
  }
  const int e = x.point - first;

  if (e > kSignificant || n - e > kSignificant) {
    out += digits[0];
    if (n > 1) {
      out += '.';
      out.append(digits + 1, static_cast<std::size_t>(n - 1));
    }
    out += 'E';
    appendExponent(out, e - 1);
  } else if (e <= 0) {
    out += '.';  // no '0' before the point
    out.append(static_cast<std::size_t>(-e), '0');
    out.append(digits, static_cast<std::size_t>(n));
  } else if (e < n) {
    out.append(digits, static_cast<std::size_t>(e));
    out += '.';
    out.append(digits + e, static_cast<std::size_t>(n - e));
  } else {
    out.append(digits, static_cast<std::size_t>(n));
    out.append(static_cast<std::size_t>(e - n), '0');
  }
  return out;
}

}  // namespace pyrelkin
