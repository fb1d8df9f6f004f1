// The closing-cost run's crossing into the buyer's statistics.
#include "state/crossings.hpp"

#include <gtest/gtest.h>

#include <string>

namespace pyrelkin {
namespace {

// Every figure of the buyer and of the closing-cost items distinct, so that a figure crossed
// into the wrong item, or one that should not cross, shows. A figure crossed in is no longer
// the one taken up to be shown again, and the computed items replace the entry under way.
TEST(ClosingRunCrossing, CrossesItemsCDHAndMIntoTheBuyerAndMarksThemGiven) {
  ProgramState state;
  state.buyer.annualSalary = 11;
  state.buyer.familyMembers = 12;
  state.buyer.childCareMonthly = 13;
  state.buyer.annualTaxes = 14;
  state.buyer.annualInsurance = 15;
  state.buyer.paymentYears = 16;
  state.buyer.familiesInHome = 17;
  state.shownAgain.buyer.fill("taken up");
  state.closingInEntry = ClosingInEntry{};
  ClosingCostInputs inputs;
  inputs.salesPrice = 101;
  inputs.annualTaxes = 1200;     // C
  inputs.annualInsurance = 360;  // D
  inputs.paymentYears = 25;      // H
  inputs.interestRate = 9;
  inputs.buyerPoints = 2;
  inputs.sellerPoints = 3;
  inputs.downPaymentPercent = 10;
  inputs.familiesInHome = 2;  // M
  storeClosingRunInState(state, LimitsRead{}, inputs, ClosingCostEstimate{});

  struct Expected {
    std::string_view name;
    float value;
    bool given;
  };
  // In the order of the buyer's items A to G.
  const Expected expected[] = {
      {"annualSalary", 11, false}, {"familyMembers", 12, false},   {"childCareMonthly", 13, false},
      {"annualTaxes", 1200, true}, {"annualInsurance", 360, true}, {"paymentYears", 25, true},
      {"familiesInHome", 2, true},
  };
  ASSERT_EQ(kBuyerItems.size(), std::size(expected));
  for (std::size_t i = 0; i < kBuyerItems.size(); ++i) {
    SCOPED_TRACE(std::string(expected[i].name));
    EXPECT_EQ(kBuyerItems[i].name, expected[i].name);
    EXPECT_EQ(state.buyer.*kBuyerItems[i].field, expected[i].value);
    EXPECT_EQ(state.buyerItemsGiven[i], expected[i].given);
    EXPECT_EQ(state.shownAgain.buyer[i].empty(), expected[i].given);
  }
  EXPECT_FALSE(state.closingInEntry);
  ASSERT_TRUE(state.lastClosing);
  EXPECT_EQ(state.lastClosing->inputs.salesPrice, 101);
}

}  // namespace
}  // namespace pyrelkin
