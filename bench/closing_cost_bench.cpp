// The closing-cost computation for each loan type, the work done once per closing-cost run.

#include <benchmark/benchmark.h>

#include "closing/closing_cost_computation.hpp"

namespace {

using namespace pyrelkin;

void BM_ComputeClosingCosts(benchmark::State& state) {
  static constexpr const char* kTypes[] = {"CONV", "VA", "FHA", "CHFA"};
  ClosingCostInputs inputs;
  inputs.mortgageType = kTypes[state.range(0)];
  inputs.salesPrice = 150000;
  inputs.heatingSystem = "OH";
  inputs.interestRate = 9.5f;
  inputs.buyerPoints = 2;
  inputs.downPaymentPercent = 5;
  BuyerProfile buyer;
  buyer.annualTaxes = 2400;
  buyer.annualInsurance = 480;
  buyer.paymentYears = 30;
  buyer.familiesInHome = 2;
  const VaLimits va{144000, 41};
  const FhaLimits fha{{0, 124875, 159700, 193000, 239950}, 29, 41};
  const FixedClosingCosts fixed{450, 275, 45, 150, 300, 125, 60};
  for (auto _ : state) {
    benchmark::DoNotOptimize(computeClosingCosts(inputs, buyer, va, fha, fixed));
  }
  state.SetLabel(kTypes[state.range(0)]);
}
BENCHMARK(BM_ComputeClosingCosts)->DenseRange(0, 3);

}  // namespace
