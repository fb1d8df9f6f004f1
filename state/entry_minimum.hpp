#pragma once

#include <optional>
#include <string_view>

namespace pyrelkin {

// The smallest value a figure may take, whether that value itself passes ("1 or more") or not
// ("greater than 0"), and the message for a value below it.
struct EntryMinimum {
  float limit;
  bool limitAccepted;
  std::string_view refusal;
};

constexpr bool meetsMinimum(const EntryMinimum& minimum, float value) {
  return minimum.limitAccepted ? value >= minimum.limit : value > minimum.limit;
}

// The minimum's refusal of the value, or nothing when the value meets it.
constexpr std::optional<std::string_view> refusalOfMinimum(const EntryMinimum& minimum,
                                                           float value) {
  if (meetsMinimum(minimum, value)) return std::nullopt;
  return minimum.refusal;
}

}  // namespace pyrelkin
