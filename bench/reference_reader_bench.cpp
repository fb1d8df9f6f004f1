// The reader of the office's data files: the whole county table read from the sample office
// folder (open, every value, close), and values read from bytes in memory, so that the cost of
// the file system and that of the parsing show apart.

#include <benchmark/benchmark.h>

#include <string>

#include "reference/reference_reader.hpp"

namespace {

const pyrelkin::ReferenceFilePlaces kPlaces{};

void BM_ReadCountyTableFromTheOffice(benchmark::State& state) {
  const std::string folder = std::string(PYRELKIN_SOURCE_DIR) + "/office";
  std::size_t values = 0;
  for (auto _ : state) {
    pyrelkin::ReferenceFileReader reader;
    reader.open("CFHARRAY.SEQ", kPlaces, folder);
    float sum = 0;
    while (!reader.atEnd()) {
      sum += reader.readNumber();
      ++values;
    }
    reader.close();
    benchmark::DoNotOptimize(sum);
  }
  state.counters["values"] =
      benchmark::Counter(static_cast<double>(values), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadCountyTableFromTheOffice);

// rows lines of six values each, as the county table holds them.
void BM_ReadValuesFromMemory(benchmark::State& state) {
  std::string content;
  for (int row = 0; row < state.range(0); ++row) {
    content += "765000,156000,178300,205000,33.5,43\r\n";
  }
  for (auto _ : state) {
    pyrelkin::ReferenceFileReader reader(content, kPlaces);
    float sum = 0;
    while (!reader.atEnd()) sum += reader.readNumber();
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * content.size()));
  state.SetItemsProcessed(state.iterations() * state.range(0) * 6);
}
BENCHMARK(BM_ReadValuesFromMemory)->Arg(8)->Arg(1000);

void BM_ReferenceValue(benchmark::State& state) {
  const std::string texts[] = {"765000", "33.5", "-0.25", "1E5", "", "\t12\n34"};
  for (auto _ : state) {
    for (const std::string& text : texts) {
      benchmark::DoNotOptimize(pyrelkin::referenceValue(text));
    }
  }
  state.SetItemsProcessed(state.iterations() * 6);
}
BENCHMARK(BM_ReferenceValue);

}  // namespace
