#pragma once

#include <string_view>

namespace pyrelkin {

// A screen's text without the blanks around it.
constexpr std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The words before a figure on a screen or a copy, without the blanks, fill dashes, colons and
// equals signs that join them to it: "REAL ESTATE TAXES" of "       REAL ESTATE TAXES-----".
constexpr std::string_view labelOf(std::string_view text) {
  constexpr std::string_view kJoiners = " -:=";
  const std::size_t first = text.find_first_not_of(kJoiners);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kJoiners) - first + 1);
}

}  // namespace pyrelkin
