#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/buyer_profile.hpp"
#include "state/closing_records.hpp"
#include "state/field_kind.hpp"
#include "state/loan_programme.hpp"

namespace pyrelkin {

// The fields of a buyer file, named as the records name them: the buyer's statistics at the
// top, each programme's terms in an object of the programme's command-line name, the
// closing-cost items in "closing". A group is read when the run needs it or when the record
// holds any of it, and a group that is read must be whole. The programmes' groups are the
// programme table's rows, in its order, between the buyer's and the closing costs'.
enum class FieldGroup : std::size_t {
  record,
  buyer,
  firstProgramme,
  closing = firstProgramme + kLoanTypeCount
};
inline constexpr std::size_t kFieldGroupCount = static_cast<std::size_t>(FieldGroup::closing) + 1;

// The group a programme's terms are kept in.
constexpr FieldGroup groupOf(LoanType type) {
  return static_cast<FieldGroup>(static_cast<std::size_t>(FieldGroup::firstProgramme) +
                                 static_cast<std::size_t>(type));
}

struct BuyerField {
  FieldGroup group = FieldGroup::record;
  std::string_view name;  // within its group: "interestRate" of "fha.interestRate"
  FieldKind kind = FieldKind::number;
};

namespace field_table {

// The object names of the groups ("" for the record's own fields and the buyer's).
constexpr std::array<std::string_view, kFieldGroupCount> groupNames() {
  std::array<std::string_view, kFieldGroupCount> names{};
  for (const LoanProgramme& row : kLoanProgrammes) {
    names[static_cast<std::size_t>(groupOf(row.type))] = row.commandName;
  }
  names[static_cast<std::size_t>(FieldGroup::closing)] = "closing";
  return names;
}

// The fields come from the items' tables: the record's id, the buyer's items (kBuyerItems),
// each programme's terms in the order its entry asks them (the row's terms), the closing-cost
// items (kClosingItems). Each programme's group and the closing costs' end with the mark of an
// entry not finished ("unfinished": true): the terms or items accepted so far of a run that was
// not completed, or an estimate not yet computed.
template <typename Add>
constexpr void forTermsOf(const LoanProgramme& row, Add add) {
  const FieldGroup group = groupOf(row.type);
  for (const AskedTerm& asked : row.terms) {
    add(BuyerField{group, asked.term->name,
                   asked.term->field == nullptr ? FieldKind::county : FieldKind::number});
  }
}

inline constexpr std::string_view kUnfinishedName = "unfinished";

template <typename Add>
constexpr void forEachField(Add add) {
  add(BuyerField{FieldGroup::record, "id", FieldKind::id});
  for (const BuyerItem& item : kBuyerItems) {
    add(BuyerField{FieldGroup::buyer, item.name, FieldKind::number});
  }
  for (const LoanProgramme& row : kLoanProgrammes) {
    forTermsOf(row, add);
    add(BuyerField{groupOf(row.type), kUnfinishedName, FieldKind::unfinished});
  }
  for (const ClosingItem& item : kClosingItems) {
    add(BuyerField{FieldGroup::closing, item.name, item.kind});
  }
  add(BuyerField{FieldGroup::closing, kUnfinishedName, FieldKind::unfinished});
}

constexpr std::size_t fieldCount() {
  std::size_t count = 0;
  forEachField([&](BuyerField) { ++count; });
  return count;
}

template <std::size_t Count>
constexpr std::array<BuyerField, Count> fields() {
  std::array<BuyerField, Count> all{};
  std::size_t n = 0;
  forEachField([&](BuyerField field) { all[n++] = field; });
  return all;
}

}  // namespace field_table

inline constexpr std::array<std::string_view, kFieldGroupCount> kGroupNames =
    field_table::groupNames();

inline constexpr std::size_t kBuyerFieldCount = field_table::fieldCount();
// In the order the screens ask them, which is the order a record's faults are found in.
inline constexpr std::array<BuyerField, kBuyerFieldCount> kBuyerFields =
    field_table::fields<kBuyerFieldCount>();

// The field of a dotted name ("fha.interestRate", "annualSalary"), if there is one.
std::optional<std::size_t> buyerFieldNamed(std::string_view name);
// A field's dotted name, as messages name it.
std::string dottedName(const BuyerField& field);
// The group of an object's name ("conv", ..., "closing"), if it names one.
std::optional<FieldGroup> fieldGroupNamed(std::string_view name);
// The name of a group's object ("" for the record's own fields and the buyer's).
std::string_view groupName(FieldGroup group);

// Where each group's fields lie in kBuyerFields (from first to end), and its mark of an entry
// not finished (kBuyerFieldCount for a group without), found when the program is built: a
// long buyer list looks them up for every record.
struct GroupFields {
  std::size_t first = kBuyerFieldCount;
  std::size_t end = kBuyerFieldCount;
  std::size_t unfinished = kBuyerFieldCount;
};
inline constexpr auto kGroupFields = [] {
  std::array<GroupFields, kFieldGroupCount> groups{};
  for (std::size_t i = kBuyerFields.size(); i-- > 0;) {
    GroupFields& group = groups[static_cast<std::size_t>(kBuyerFields[i].group)];
    if (group.end == kBuyerFieldCount) group.end = i + 1;
    group.first = i;
    if (kBuyerFields[i].kind == FieldKind::unfinished) group.unfinished = i;
  }
  return groups;
}();

// The first field of a group in kBuyerFields.
constexpr std::size_t firstFieldOf(FieldGroup group) {
  return kGroupFields[static_cast<std::size_t>(group)].first;
}

// The field of a group's mark of an entry not finished (kBuyerFieldCount for a group without).
constexpr std::size_t unfinishedFieldOf(FieldGroup group) {
  return kGroupFields[static_cast<std::size_t>(group)].unfinished;
}

// How a value was written in the file.
enum class ValueKind {
  number,    // a JSON number: `number` holds it, `text` its digits
  text,      // a JSON string
  boolean,   // a JSON true or false
  null,      // a JSON null
  compound,  // a JSON object or array where a plain value belongs
  cell,      // a CSV cell: its text, typed by the field
};

struct FieldValue {
  std::size_t field = 0;  // index into kBuyerFields
  ValueKind kind = ValueKind::cell;
  double number = 0;

  // The value's text: a plain CSV cell is seen where it lies in the reader's block (valid
  // until the next record is read); a JSON value or a quoted cell is kept here.
  std::string_view text() const { return kept_ ? std::string_view(storage_) : seen_; }
  void see(std::string_view text) {
    seen_ = text;
    kept_ = false;
  }
  void keep(std::string_view text) {
    storage_.assign(text);
    kept_ = true;
  }

 private:
  std::string_view seen_;
  std::string storage_;
  bool kept_ = false;
};

// One record as read: its values by field and which groups it holds. The values are reused
// from one record to the next, so that reading a long list does not allocate for each buyer.
struct FieldRecord {
  std::size_t line = 0;
  std::size_t count = 0;
  std::vector<FieldValue> values;
  std::array<bool, kFieldGroupCount> groupsHeld{};

  void clear() {
    count = 0;
    groupsHeld.fill(false);
  }
  FieldValue& add() {
    if (count == values.size()) values.emplace_back();
    return values.data()[count++];
  }
};

// A screen's message as a file's output carries it: without the blanks that place it on its row.
std::string_view withoutMargins(std::string_view message);

}  // namespace pyrelkin
