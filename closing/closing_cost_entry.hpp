#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "console/screen/console.hpp"
#include "state/closing_records.hpp"
#include "state/loan_programme.hpp"
#include "state/program_state.hpp"
#include "state/reference_records.hpp"

namespace pyrelkin {

// Reads the limits of a programme afresh for item A, for CHFA with the county screen and
// choice, and returns them. The options menu hands the reader of the office's data files
// (readProgrammeLimits); tests their own.
using ProgrammeLimitsReader = std::function<FreshLimits(Console&, LoanType)>;

// One closing-cost entry with its review and corrections. The thirteen items go into inputs(),
// the limits item A reads into limits(). With a state, each item accepted is also kept there at
// once (closingInEntry), and an item taken up from a file starts its line until it is accepted;
// the entry writes nothing else.
class ClosingCostEntry {
 public:
  // limits: the limits last read when the entry starts, which those item A reads replace.
  ClosingCostEntry(Console& console, LimitsRead limits, ProgrammeLimitsReader readLimits,
                   ProgramState* state = nullptr)
      : console_(console),
        limits_(std::move(limits)),
        readLimits_(std::move(readLimits)),
        state_(state) {}

  // Asks the thirteen items A to M. Returns false when a CHFA price above the county's limit
  // ended the run (the refusal has been shown and a key pressed).
  bool enterClosingCostData();
  // The review screen of the thirteen items and the corrections question: whether corrections
  // are wanted.
  bool reviewClosingCostInputs();
  // Asks which lettered item to correct, then that item with its own prompt and checks.
  void correctClosingCostItem();
  const ClosingCostInputs& inputs() const { return inputs_; }
  const LimitsRead& limits() const { return limits_; }

 private:
  const LoanProgramme& programme() const;
  bool limitedToFourFamilies() const;
  bool priceLimitedByCounty() const;
  float chfaLimit() const { return chfaLimit_; }
  std::string_view countyName() const;
  // Item A's read of the limits of the type just entered.
  void readLimitsOfType();
  // The item's figure taken up from a file, as its line shows it typed (empty: none).
  std::string_view shownAgain(const ClosingItem& item) const;
  // The item just accepted, kept with the entry's items so far (with item A, CHFA's county).
  void keepItem(const ClosingItem& item);

  // A number or text item with the prompt given and the first entry's checks, then with its
  // first entry's prompt.
  void askItem(const ClosingItem& item, std::string_view prompt);
  void askAtEntry(const ClosingItem& item);
  void askMortgageTypeAtEntry();
  bool refuseSalesPriceAboveLimitAtEntry();
  void askOilHeat();
  void askFamiliesQuestion();

  // A number or text item with its correction's prompt.
  void correctPlainItem(const ClosingItem& item);
  void correctMortgageType();
  void correctMortgageYears();
  void correctSalesPrice();
  void correctFamilies();
  void checkFamiliesAfterTypeChange();
  void closingCheck();
  void writeChfaLimitLine();

  Console& console_;
  LimitsRead limits_;
  ProgrammeLimitsReader readLimits_;
  ProgramState* state_;
  ClosingCostInputs inputs_;
  // The chosen county's sales price limit, taken each time CHFA is chosen at item A.
  float chfaLimit_ = 0;
};

// After the last review: the sales price alone on a cleared screen while the figures are
// computed.
void showSalesPriceLine(Console& console, float salesPrice);

}  // namespace pyrelkin
