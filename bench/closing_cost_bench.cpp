// The closing-cost computation for each loan type, the work done once per closing-cost run.

#include <benchmark/benchmark.h>

#include <string>

#include "closing/closing_cost_computation.hpp"

namespace {

using namespace pyrelkin;

void BM_ComputeClosingCosts(benchmark::State& state) {
  const auto type = static_cast<LoanType>(state.range(0));
  ClosingCostInputs inputs;
  inputs.mortgageType = type;
  inputs.salesPrice = 150000;
  inputs.heatingSystem = HeatingSystem::oilHeat;
  inputs.interestRate = 9.5f;
  inputs.buyerPoints = 2;
  inputs.downPaymentPercent = 5;
  inputs.annualTaxes = 2400;
  inputs.annualInsurance = 480;
  inputs.paymentYears = 30;
  inputs.familiesInHome = 2;
  ReferenceData reference;
  // The limit figures are set in memory, before closingLimitsOf takes them, so no office file has
  // to be there.
  reference.of("VALIMITS.SEQ") = {144000, 41};
  reference.of("FHALIMIT.SEQ") = {124875, 159700, 193000, 239950, 29, 41};
  const ProgrammeLimits limits = closingLimitsOf(inputs, reference, std::nullopt);
  const FixedClosingCosts fixed{450, 275, 45, 150, 300, 125, 60};
  // Inputs, limits and fixed costs are made once outside the loop, so only computeClosingCosts is
  // timed.
  for (auto _ : state) {
    benchmark::DoNotOptimize(computeClosingCosts(inputs, limits, fixed));
  }
  state.SetLabel(std::string(loanTypeText(type)));
}
// Both ends count: 0, 1, 2 and 3 each make a run, cast to LoanType above, so the range must stay
// within that enum's values.
BENCHMARK(BM_ComputeClosingCosts)->DenseRange(0, 3);

}  // namespace
