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
  // By group, what keeps a group the run takes when complete from being taken: its first field
  // missing ("chfa.monthlyDebt: missing") or its entry not finished ("chfa: unfinished").
  std::array<std::string, kFieldGroupCount> unfinished;
};

// How a run needs a group of the record.
enum class Need : unsigned char {
  // Not at all: taken when the record holds it whole; held in part, or marked unfinished, it is
  // left as it stands.
  notNeeded,
  // Whole: a group missing, held in part or marked unfinished is a fault of the record.
  whole,
  // When complete: it must be there; held in part or marked unfinished, it is not taken and the
  // record's `unfinished` says why.
  whenComplete,
};
using NeededGroups = std::array<Need, kFieldGroupCount>;

// Checks a record's values with the entry screens' rules and takes them into buyer. Throws
// InputError at the first fault, in the order of kBuyerFields: a field given twice, a missing
// field of a group that is read, a value of the wrong type, or a value the screens refuse
// (with their message).
void takeBuyerRecord(const FieldRecord& record, const NeededGroups& needed, BuyerRecord& buyer);

// The refusal the entry screens give one field's value (its index in kBuyerFields: a buyer's
// item, a programme's term or a closing-cost item), with the record's other fields as what was
// typed before it: a programme's rate against the buyer's term of years, a closing item
// against the items before it. "missing" for a value not given; nothing when it is taken.
// Throws InputError for a field given twice.
std::optional<std::string> refusalOfField(const FieldRecord& record, std::size_t field);

}  // namespace pyrelkin
