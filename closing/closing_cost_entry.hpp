#pragma once

#include <functional>
#include <string>

#include "console/screen/console.hpp"
#include "state/program_state.hpp"

namespace pyrelkin {

// The reference loads that item A makes for "VA", "FHA" and "CHFA" (the last with the county
// screen and choice). The run uses the data-file loaders; tests put their own in place.
struct ReferenceLoads {
  std::function<void(Console&, ProgramState&)> loadVa;
  std::function<void(Console&, ProgramState&)> loadFha;
  std::function<void(Console&, ProgramState&)> loadChfa;
};

// One closing-cost entry with its review and corrections. The items go where the computation
// reads them: nine into state.closingInputs, the taxes, insurance, mortgage years and families
// into state.buyer.
class ClosingCostEntry {
 public:
  ClosingCostEntry(Console& console, ProgramState& state, const ReferenceLoads& loads)
      : console_(console), state_(state), loads_(loads) {}

  // Asks the thirteen items A to M. Returns false when a CHFA price above the county's limit
  // ended the run (the refusal has been shown and a key pressed).
  bool enterClosingCostData();
  // The review screen of the thirteen items and the corrections question: "Y" or "N".
  std::string reviewClosingCostInputs();
  // Asks which lettered item to correct, then that item with its own prompt and checks.
  void correctClosingCostItem();
  // After the last review: the sales price alone on a cleared screen while the figures are
  // computed.
  void showSalesPriceLine();

 private:
  bool isInsuredLoan() const;
  float chfaLimit() const { return chfaLimit_; }

  void askMortgageTypeAtEntry();
  void askSalesPriceAtEntry();
  bool refuseSalesPriceAboveLimitAtEntry();
  void askOilHeat();
  void askMortgageYears(bool correction);
  void askInterestRate(std::string_view prompt);
  void askFamiliesQuestion();

  void correctMortgageType();
  void correctSalesPrice();
  void correctFamilies();
  void checkFamiliesAfterTypeChange();
  void closingCheck();
  void takeChfaLimit();
  void writeChfaLimitLine();

  Console& console_;
  ProgramState& state_;
  const ReferenceLoads& loads_;
  // The chosen county's sales price limit, taken each time CHFA is chosen at item A.
  float chfaLimit_ = 0;
};

}  // namespace pyrelkin
