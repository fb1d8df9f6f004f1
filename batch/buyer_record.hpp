#pragma once

#include <array>
#include <optional>
#include <string>

#include "batch/buyer_fields.hpp"
#include "state/buyer_profile.hpp"
#include "state/closing_records.hpp"
#include "state/loan_programme.hpp"
#include "state/loan_records.hpp"

namespace pyrelkin {

// A programme's terms; for CHFA with the county, 1 to 8.
struct ProgrammeTerms {
  LoanTerms terms;
  std::optional<int> county;
};

// The closing-cost items; for CHFA with the county.
struct ClosingItems {
  ClosingCostInputs inputs;
  std::optional<int> county;
};

// A buyer as the runs take it: the checked values of the groups that were read.
struct BuyerRecord {
  std::string id;
  bool hasBuyer = false;
  BuyerProfile buyer;  // with its monthly figures
  std::array<bool, kLoanTypeCount> hasTerms{};
  std::array<ProgrammeTerms, kLoanTypeCount> terms;
  bool hasClosing = false;
  ClosingItems closing;
};

// The groups a run needs.
using NeededGroups = std::array<bool, kFieldGroupCount>;

// Checks a record's values with the entry screens' rules and takes them into buyer. Throws
// InputError at the first fault, in the order of kBuyerFields: a field given twice, a missing
// field of a group that is read, a value of the wrong type, or a value the screens refuse
// (with their message).
void takeBuyerRecord(const FieldRecord& record, const NeededGroups& needed, BuyerRecord& buyer);

}  // namespace pyrelkin
