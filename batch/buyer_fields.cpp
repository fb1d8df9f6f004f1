/*
 * Looks up the fields and groups of a buyer file by scanning the constant tables, turning names
 * into indexes or enum values and those back into names for messages.
 */
#include "batch/buyer_fields.hpp"

namespace pyrelkin {

std::string_view withoutMargins(std::string_view message) {
  while (!message.empty() && message.front() == ' ') message.remove_prefix(1);
  while (!message.empty() && message.back() == ' ') message.remove_suffix(1);
  return message;
}

std::optional<std::size_t> buyerFieldNamed(std::string_view name) {
  std::string_view group;
  const std::size_t dot = name.find('.');
  if (dot != std::string_view::npos) {
    group = name.substr(0, dot);
    name.remove_prefix(dot + 1);
    // An empty group is the table's own name for the undotted fields, so without this
    // .annualSalary would be found as annualSalary.
    if (group.empty()) return std::nullopt;
  }
  for (std::size_t i = 0; i < kBuyerFields.size(); ++i) {
    const BuyerField& field = kBuyerFields[i];
    if (field.name == name && groupName(field.group) == group) return i;
  }
  return std::nullopt;
}

std::string dottedName(const BuyerField& field) {
  std::string name(groupName(field.group));
  if (!name.empty()) name += '.';
  name += field.name;
  return name;
}

std::string_view groupName(FieldGroup group) {
  return kGroupNames[static_cast<std::size_t>(group)];
}

std::optional<FieldGroup> fieldGroupNamed(std::string_view name) {
  for (std::size_t i = 0; i < kGroupNames.size(); ++i) {
    // The record and buyer groups have empty names, so an empty name must match neither.
    if (!kGroupNames[i].empty() && kGroupNames[i] == name) return static_cast<FieldGroup>(i);
  }
  return std::nullopt;
}

}  // namespace pyrelkin
