#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// How a field's value is taken.
enum class FieldKind { id, number, text, county, loanType, heating };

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

// The fields before the programmes' and after them.
// clang-format off
inline constexpr std::array<BuyerField, 8> kRecordAndBuyer = {{
    {FieldGroup::record, "id", FieldKind::id},
    {FieldGroup::buyer, "annualSalary", FieldKind::number},
    {FieldGroup::buyer, "familyMembers", FieldKind::number},
    {FieldGroup::buyer, "childCareMonthly", FieldKind::number},
    {FieldGroup::buyer, "annualTaxes", FieldKind::number},
    {FieldGroup::buyer, "annualInsurance", FieldKind::number},
    {FieldGroup::buyer, "paymentYears", FieldKind::number},
    {FieldGroup::buyer, "familiesInHome", FieldKind::number},
}};
inline constexpr std::array<BuyerField, 14> kClosing = {{
    {FieldGroup::closing, "mortgageType", FieldKind::loanType},
    {FieldGroup::closing, "county", FieldKind::county},
    {FieldGroup::closing, "salesPrice", FieldKind::number},
    {FieldGroup::closing, "annualTaxes", FieldKind::number},
    {FieldGroup::closing, "annualInsurance", FieldKind::number},
    {FieldGroup::closing, "heatingSystem", FieldKind::heating},
    {FieldGroup::closing, "requesterName", FieldKind::text},
    {FieldGroup::closing, "todaysDate", FieldKind::text},
    {FieldGroup::closing, "paymentYears", FieldKind::number},
    {FieldGroup::closing, "interestRate", FieldKind::number},
    {FieldGroup::closing, "buyerPoints", FieldKind::number},
    {FieldGroup::closing, "sellerPoints", FieldKind::number},
    {FieldGroup::closing, "downPaymentPercent", FieldKind::number},
    {FieldGroup::closing, "familiesInHome", FieldKind::number},
}};
// clang-format on

// A programme's terms, in the order its entry asks them: the county if asked, the monthly debt,
// the down payment and the two ratios if asked, the interest rate.
template <typename Add>
constexpr void forTermsOf(const LoanProgramme& row, Add add) {
  const FieldGroup group = groupOf(row.type);
  if (row.asksCounty) add(BuyerField{group, "county", FieldKind::county});
  add(BuyerField{group, "monthlyDebt", FieldKind::number});
  if (row.asksDownPaymentAndRatios) {
    add(BuyerField{group, "downPaymentPercent", FieldKind::number});
    add(BuyerField{group, "lowestRatio", FieldKind::number});
    add(BuyerField{group, "highestRatio", FieldKind::number});
  }
  add(BuyerField{group, "interestRate", FieldKind::number});
}

constexpr std::size_t fieldCount() {
  std::size_t count = kRecordAndBuyer.size() + kClosing.size();
  for (const LoanProgramme& row : kLoanProgrammes) forTermsOf(row, [&](BuyerField) { ++count; });
  return count;
}

template <std::size_t Count>
constexpr std::array<BuyerField, Count> fields() {
  std::array<BuyerField, Count> all{};
  std::size_t n = 0;
  auto add = [&](BuyerField field) { all[n++] = field; };
  for (const BuyerField& field : kRecordAndBuyer) add(field);
  for (const LoanProgramme& row : kLoanProgrammes) forTermsOf(row, add);
  for (const BuyerField& field : kClosing) add(field);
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

// The first field of a group in kBuyerFields.
constexpr std::size_t firstFieldOf(FieldGroup group) {
  std::size_t i = 0;
  while (i < kBuyerFields.size() && kBuyerFields[i].group != group) ++i;
  return i;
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
