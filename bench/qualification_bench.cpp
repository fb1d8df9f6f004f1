// The qualification computation of each programme, and the payment factor alone over a spread
// of rates and terms.

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <optional>

#include "qualification/qualification_computation.hpp"

namespace {

using pyrelkin::LoanType;

void BM_ComputeQualification(benchmark::State& state) {
  const auto type = static_cast<LoanType>(state.range(0));
  pyrelkin::QualificationInput input;
  input.type = type;
  pyrelkin::BuyerProfile& buyer = input.buyer;
  buyer.annualSalary = 45000;
  buyer.childCareMonthly = 100;
  buyer.monthlyTaxes = 150;
  buyer.monthlyInsurance = 40;
  buyer.paymentYears = 30;
  input.terms = {200, 10, 28, 36, 10};
  input.limits.noDownPaymentMaximum = 806500;
  // For va the first ratio stays empty and only the second, 41, is set; the other types get both.
  input.limits.ratios = type == LoanType::va ? pyrelkin::QualifyingRatios{std::nullopt, 41}
                                             : pyrelkin::QualifyingRatios{31, 43};
  for (auto _ : state) {
    // The compiler must assume the terms may have changed here, so it cannot compute the result
    // once and reuse it for each pass.
    benchmark::DoNotOptimize(input.terms);
    benchmark::DoNotOptimize(pyrelkin::computeQualification(input));
  }
}
// Runs once for each of 0, 1, 2 and 3, which the function casts straight to LoanType.
BENCHMARK(BM_ComputeQualification)->DenseRange(0, 3)->ArgName("type");

constexpr std::array<float, 6> kRates = {1, 6.5f, 9.5f, 10, 14.25f, 300};
constexpr std::array<float, 4> kYears = {10, 15, 25, 30};

void BM_PaymentPerThousand(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    // Both indices come from one counter, so the pairs repeat after 12 passes: rate 1 meets 10
    // years at i = 0 and 25 at i = 6, never 15 or 30.
    benchmark::DoNotOptimize(
        pyrelkin::paymentPerThousand(kRates[i % kRates.size()], kYears[i % kYears.size()]));
    ++i;
  }
}
BENCHMARK(BM_PaymentPerThousand);

}  // namespace
