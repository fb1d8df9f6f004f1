// The number pictures and the plain form beside the C library's "%.2f" on the same amounts.

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdio>

#include "console/entry/picture_format.hpp"

namespace {

// Amounts of the kind the review screens and reports show, with a few awkward ones.
constexpr std::array<float, 8> kValues = {0.0f,      41.5f,     1234.565f, 123456.78f,
                                          -1500.25f, 999999.5f, 0.125f,    3750.0f};

void BM_FormatPicture(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pyrelkin::formatPicture("$$###,###.##", kValues[i]));
    i = (i + 1) % kValues.size();
  }
}
BENCHMARK(BM_FormatPicture);

void BM_FormatLabelledPicture(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pyrelkin::formatPicture(
        "   A--ANNUAL SALARY-------------------------------$$###,###", kValues[i]));
    i = (i + 1) % kValues.size();
  }
}
BENCHMARK(BM_FormatLabelledPicture);

void BM_FormatPlainNumber(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pyrelkin::formatPlainNumber(kValues[i]));
    i = (i + 1) % kValues.size();
  }
}
BENCHMARK(BM_FormatPlainNumber);

// Tiny and huge values make the longest expansions.
void BM_FormatPlainNumberExtremes(benchmark::State& state) {
  constexpr std::array<float, 4> kExtremes = {1.4e-45f, 1.2e-38f, 3.4e38f, 1e-20f};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pyrelkin::formatPlainNumber(kExtremes[i]));
    i = (i + 1) % kExtremes.size();
  }
}
BENCHMARK(BM_FormatPlainNumberExtremes);

void BM_SnprintfTwoDecimals(benchmark::State& state) {
  std::size_t i = 0;
  char buffer[64];
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(kValues[i])));
    benchmark::ClobberMemory();
    i = (i + 1) % kValues.size();
  }
}
BENCHMARK(BM_SnprintfTwoDecimals);

}  // namespace
