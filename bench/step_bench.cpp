// Steps per second of the literal step and of the fast step on 1 and 2
// threads, all on the same 100-taon cloud, and how many times faster the
// fast step is.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "kelvora/model.h"
#include "kelvora/model_step.h"
#include "cloud.h"

namespace {

using kelvora::Extended;
using kelvora::Model;

// Wall-clock steps per second of each form, by name, for the summary.
std::map<std::string, double>& StepRates() {
  static std::map<std::string, double> rates;
  return rates;
}

// Every iteration takes the same first step from the same cloud, so both
// forms do exactly the same work.
void StepCloud(benchmark::State& state, const std::string& name,
               const kelvora::StepOptions& options) {
  const Model start = kelvora::bench::Cloud();
  Model m = start;
  const auto begin = std::chrono::steady_clock::now();
  for (auto _ : state) {
    m = start;
    kelvora::RunModelStep(m, options);
    benchmark::DoNotOptimize(m.PosX[1]);
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - begin;
  const double rate = static_cast<double>(state.iterations()) / elapsed.count();
  StepRates()[name] = rate;
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
  const auto reference = StepRates().find("reference");
  if (name != "reference" && reference != StepRates().end()) {
    state.counters["x reference"] = rate / reference->second;
  }
}

void BM_ReferenceStep(benchmark::State& state) {
  StepCloud(state, "reference", {.Cool = false, .Fv = true, .Threads = 1, .Reference = true});
}

void BM_FastStep(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  StepCloud(state, "fast, " + std::to_string(threads) + " thread(s)",
            {.Cool = false, .Fv = true, .Threads = threads, .Reference = false});
}

BENCHMARK(BM_ReferenceStep)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FastStep)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void PrintSummary() {
  const auto& rates = StepRates();
  const auto reference = rates.find("reference");
  std::printf("\nSteps per second, 100 present taons:\n");
  for (const auto& [name, rate] : rates) {
    std::printf("  %-22s %10.2f", name.c_str(), rate);
    if (reference != rates.end() && name != "reference") {
      std::printf("   %.2f x reference", rate / reference->second);
    }
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintSummary();
  return 0;
}
