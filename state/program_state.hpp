#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "state/buyer_profile.hpp"
#include "state/closing_records.hpp"
#include "state/loan_programme.hpp"
#include "state/loan_records.hpp"
#include "state/reference_records.hpp"

namespace pyrelkin {

inline constexpr int kOfficeLineCount = 4;
inline constexpr std::size_t kOfficeLineLength = 40;

// The four lines of the office's name and address, shown in the menu box and atop the titled
// printed copy.
using OfficeLines = std::array<std::string, kOfficeLineCount>;

struct ProgramState;

// Where the state is kept while the program runs, told of every change worth keeping: a
// buyer's item, a programme's term or a closing-cost item accepted, a county chosen, a
// closing-cost run computed. Choice H tells it that the session ended as it should.
class StateKeeping {
 public:
  virtual ~StateKeeping() = default;
  virtual void keep(const ProgramState& state) = 0;
  virtual void sessionEnded() = 0;
};

// The closing-cost items of the last computed run, with the county for CHFA.
struct KeptClosingItems {
  ClosingCostInputs inputs;
  std::optional<int> county;
};

// The most terms a programme's entry asks.
constexpr std::size_t mostTermsAsked() {
  std::size_t most = 0;
  for (const LoanProgramme& row : kLoanProgrammes) most = std::max(most, row.terms.size());
  return most;
}
inline constexpr std::size_t kMostTermsAsked = mostTermsAsked();

// A programme's run whose terms are being entered: the terms accepted so far, by their place
// in the row's terms (the county's place is never set: the county is the one chosen).
struct TermsInEntry {
  LoanTerms terms;
  std::array<bool, kMostTermsAsked> given{};
};

// A closing-cost entry not yet computed: the items accepted so far, by their place in
// kClosingItems (the county's is set once CHFA's county has been chosen).
struct ClosingInEntry {
  KeptClosingItems items;
  std::array<bool, kClosingItems.size()> given{};
};

// The figures a session took up from a file, each as its entry line shows it typed (empty:
// none), shown at that entry line until the item has been accepted once.
struct ShownAgain {
  std::array<std::string, kBuyerItemCount> buyer;
  std::array<std::array<std::string, kMostTermsAsked>, kLoanTypeCount> terms;
  std::array<std::string, kClosingItems.size()> closing;
};

// What lives from one options-menu choice to the next, for the length of one run of the
// program. It is kept as it changes (StateKeeping), so that a run of the program that ends
// any other way than by choice H can be taken up again; everything else belongs to the
// activity at hand.
struct ProgramState {
  BuyerProfile buyer;
  // Which of the buyer's items hold a figure typed (or taken up from a file), in the
  // order of kBuyerItems; a figure not yet typed is not kept.
  std::array<bool, kBuyerItemCount> buyerItemsGiven{};
  // Whether the rental-income notice has been shown since a review last found exactly one
  // family in the home.
  bool rentalNoticeShown = false;
  // The limits last read from the office's data files.
  ReferenceData reference;
  // The CHFA county chosen last (1 to 8), none before the first choice.
  std::optional<int> chfaCounty;
  OfficeLines officeLines;
  // The terms of each programme's last run, none before its first.
  std::array<std::optional<LoanTerms>, kLoanTypeCount> lastTerms;
  // A run of each programme being entered (from its first term accepted until the run is
  // complete, or taken up unfinished): kept in place of the last run's terms.
  std::array<std::optional<TermsInEntry>, kLoanTypeCount> termsInEntry;
  // The items of the last closing-cost run that was computed.
  std::optional<KeptClosingItems> lastClosing;
  // A closing-cost entry under way (from its first item accepted until it is computed, or
  // taken up unfinished): kept in place of the last run's items.
  std::optional<ClosingInEntry> closingInEntry;
  // What a session taken up shows again at the entry lines.
  ShownAgain shownAgain;
  // Told of each change; none in the tests of the screens.
  StateKeeping* keeping = nullptr;
};

// Tells the state's keeping, if any, that the state has changed.
inline void keepState(const ProgramState& state) {
  if (state.keeping != nullptr) state.keeping->keep(state);
}

}  // namespace pyrelkin
