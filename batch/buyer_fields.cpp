#include "batch/buyer_fields.hpp"

namespace pyrelkin {

std::string_view withoutMargins(std::string_view message) {
  while (!message.empty() && message.front() == ' ') message.remove_prefix(1);
  while (!message.empty() && message.back() == ' ') message.remove_suffix(1);
  return message;
}

std::optional<std::size_t> buyerFieldNamed(std::string_view name) {
  for (std::size_t i = 0; i < kBuyerFields.size(); ++i) {
    if (kBuyerFields[i].name == name) return i;
  }
  return std::nullopt;
}

std::string_view groupName(FieldGroup group) {
  return kGroupNames[static_cast<std::size_t>(group)];
}

std::optional<FieldGroup> fieldGroupNamed(std::string_view name) {
  for (std::size_t i = 0; i < kGroupNames.size(); ++i) {
    if (!kGroupNames[i].empty() && kGroupNames[i] == name) return static_cast<FieldGroup>(i);
  }
  return std::nullopt;
}

std::size_t firstFieldOf(FieldGroup group) {
  std::size_t i = 0;
  while (i < kBuyerFields.size() && kBuyerFields[i].group != group) ++i;
  return i;
}

}  // namespace pyrelkin
