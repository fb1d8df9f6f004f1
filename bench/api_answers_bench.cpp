// One request of the HTTP face answered in process over the sample office: one buyer posted to
// /api/qualify (the four programmes, and one alone) and to /api/closing, the office's files
// read as each request reads them.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "api/api_answers.hpp"

namespace {

std::string sampleBuyer() {
  std::ifstream in(PYRELKIN_SOURCE_DIR "/office/buyer.json", std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

void answerBuyer(benchmark::State& state, std::string_view path, std::string_view query) {
  const std::string buyer = sampleBuyer();
  const pyrelkin::ApiSettings settings{.office = PYRELKIN_SOURCE_DIR "/office"};
  for (auto _ : state) {
    const pyrelkin::ApiAnswer answer = pyrelkin::answerApi({.method = "POST",
                                                            .path = path,
                                                            .query = query,
                                                            .contentType = "application/json",
                                                            .body = buyer},
                                                           settings);
    if (answer.status != 200) state.SkipWithError("the request was refused");
    benchmark::DoNotOptimize(answer.body.data());
  }
}

void BM_QualifyAllProgrammes(benchmark::State& state) { answerBuyer(state, "/api/qualify", ""); }
BENCHMARK(BM_QualifyAllProgrammes);

void BM_QualifyOneProgramme(benchmark::State& state) {
  answerBuyer(state, "/api/qualify", "programme=conv");
}
BENCHMARK(BM_QualifyOneProgramme);

void BM_QualifyAllProgrammesText(benchmark::State& state) {
  answerBuyer(state, "/api/qualify", "format=text");
}
BENCHMARK(BM_QualifyAllProgrammesText);

void BM_Closing(benchmark::State& state) { answerBuyer(state, "/api/closing", ""); }
BENCHMARK(BM_Closing);

}  // namespace
