#include "console/decimal_conversion.hpp"

#include <locale.h>

#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace pyrelkin {
namespace {

// The C locale's decimal point, whatever the program's locale: glibc hands out its built-in C
// locale here, without reading any file.
locale_t cLocale() {
  static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

template <typename Number, typename Convert>
Converted<Number> convert(std::string_view text, Convert convertText) {
  // The C library reads up to a NUL, and would read on past the text into what follows it.
  const std::string terminated(text);
  char* end = nullptr;
  errno = 0;
  Converted<Number> result;
  result.value = convertText(terminated.c_str(), &end, cLocale());
  result.outOfRange = errno == ERANGE;
  assert(end == terminated.c_str() + terminated.size());
  (void)end;
  return result;
}

}  // namespace

Converted<double> decimalToDouble(std::string_view text) {
  return convert<double>(text, ::strtod_l);
}

Converted<float> decimalToSingle(std::string_view text) { return convert<float>(text, ::strtof_l); }

}  // namespace pyrelkin
