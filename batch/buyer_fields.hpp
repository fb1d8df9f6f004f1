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
// top, each programme's terms in an object of the programme's name, the closing-cost items in
// "closing". A group is read when the run needs it or when the record holds any of it, and a
// group that is read must be whole.
enum class FieldGroup { record, buyer, conv, va, fha, chfa, closing };
inline constexpr std::size_t kFieldGroupCount = 7;

// How a field's value is taken.
enum class FieldKind { id, number, text, county, loanType, heating };

struct BuyerField {
  std::string_view name;  // dotted: "fha.interestRate"
  FieldGroup group;
  FieldKind kind;
};

// The object names of the groups ("" for the record's own fields and the buyer's).
inline constexpr std::array<std::string_view, kFieldGroupCount> kGroupNames = {
    "", "", "conv", "va", "fha", "chfa", "closing"};

inline constexpr std::size_t kBuyerFieldCount = 34;
// In the order the screens ask them, which is the order a record's faults are found in.
// clang-format off
inline constexpr std::array<BuyerField, kBuyerFieldCount> kBuyerFields = {{
    {"id", FieldGroup::record, FieldKind::id},
    {"annualSalary", FieldGroup::buyer, FieldKind::number},
    {"familyMembers", FieldGroup::buyer, FieldKind::number},
    {"childCareMonthly", FieldGroup::buyer, FieldKind::number},
    {"annualTaxes", FieldGroup::buyer, FieldKind::number},
    {"annualInsurance", FieldGroup::buyer, FieldKind::number},
    {"paymentYears", FieldGroup::buyer, FieldKind::number},
    {"familiesInHome", FieldGroup::buyer, FieldKind::number},
    {"conv.monthlyDebt", FieldGroup::conv, FieldKind::number},
    {"conv.downPaymentPercent", FieldGroup::conv, FieldKind::number},
    {"conv.lowestRatio", FieldGroup::conv, FieldKind::number},
    {"conv.highestRatio", FieldGroup::conv, FieldKind::number},
    {"conv.interestRate", FieldGroup::conv, FieldKind::number},
    {"va.monthlyDebt", FieldGroup::va, FieldKind::number},
    {"va.interestRate", FieldGroup::va, FieldKind::number},
    {"fha.monthlyDebt", FieldGroup::fha, FieldKind::number},
    {"fha.interestRate", FieldGroup::fha, FieldKind::number},
    {"chfa.county", FieldGroup::chfa, FieldKind::county},
    {"chfa.monthlyDebt", FieldGroup::chfa, FieldKind::number},
    {"chfa.interestRate", FieldGroup::chfa, FieldKind::number},
    {"closing.mortgageType", FieldGroup::closing, FieldKind::loanType},
    {"closing.county", FieldGroup::closing, FieldKind::county},
    {"closing.salesPrice", FieldGroup::closing, FieldKind::number},
    {"closing.annualTaxes", FieldGroup::closing, FieldKind::number},
    {"closing.annualInsurance", FieldGroup::closing, FieldKind::number},
    {"closing.heatingSystem", FieldGroup::closing, FieldKind::heating},
    {"closing.requesterName", FieldGroup::closing, FieldKind::text},
    {"closing.todaysDate", FieldGroup::closing, FieldKind::text},
    {"closing.paymentYears", FieldGroup::closing, FieldKind::number},
    {"closing.interestRate", FieldGroup::closing, FieldKind::number},
    {"closing.buyerPoints", FieldGroup::closing, FieldKind::number},
    {"closing.sellerPoints", FieldGroup::closing, FieldKind::number},
    {"closing.downPaymentPercent", FieldGroup::closing, FieldKind::number},
    {"closing.familiesInHome", FieldGroup::closing, FieldKind::number},
}};
// clang-format on

// The field of a dotted name, if there is one.
std::optional<std::size_t> buyerFieldNamed(std::string_view name);
// The group of an object's name ("conv", ..., "closing"), if it names one.
std::optional<FieldGroup> fieldGroupNamed(std::string_view name);
// The name of a group's object ("" for the record's own fields and the buyer's).
std::string_view groupName(FieldGroup group);
// The group a programme's terms are kept in: the programmes' groups follow conv in the order of
// the programme table.
constexpr FieldGroup groupOf(LoanType type) {
  return static_cast<FieldGroup>(static_cast<std::size_t>(FieldGroup::conv) +
                                 static_cast<std::size_t>(type));
}
namespace field_checks {

// The programmes' groups follow the table's rows, each named by its row's command name and
// holding the fields its entry asks: the county if asked, the monthly debt, the down payment
// and the two ratios if asked, the interest rate.
constexpr bool groupsFollowTheTable() {
  if (kFieldGroupCount != static_cast<std::size_t>(FieldGroup::conv) + kLoanTypeCount + 1)
    return false;
  for (const LoanProgramme& row : kLoanProgrammes) {
    const FieldGroup group = groupOf(row.type);
    if (kGroupNames[static_cast<std::size_t>(group)] != row.commandName) return false;
    std::size_t fields = 0;
    for (const BuyerField& field : kBuyerFields) fields += field.group == group ? 1 : 0;
    if (fields != 2u + (row.asksDownPaymentAndRatios ? 3u : 0u) + (row.asksCounty ? 1u : 0u)) {
      return false;
    }
  }
  return true;
}
static_assert(groupsFollowTheTable(), "a programme's field group for each row of kLoanProgrammes");

}  // namespace field_checks

// The first field of a group in kBuyerFields.
std::size_t firstFieldOf(FieldGroup group);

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
