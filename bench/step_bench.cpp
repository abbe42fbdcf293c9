// Steps per second of the literal step and of the fast step on 1 and 2
// threads, all on the same 100-taon cloud, and how many times faster the
// fast step is; each on two starts, one whose three groups have the same
// parameters (the groups then share their sums) and one whose groups differ
// (B2 = 2.719); the fast step also with the C library's logl and expl in
// place of the correctly rounded Ln and Exp, as the baseline of those. Then
// the time per call of Ln and Exp, one at a time and in batches, beside
// logl and expl on the same arguments. Beside the step, one pass of the
// potential energy (the run log's figure that costs a pass over the pairs)
// on the same cloud, and what it costs as a share of a fast step.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "common/cloud.h"
#include "core/math/ext_math.h"
#include "core/math/lane_batch.h"
#include "core/potential_pass.h"
#include "kelvora/model.h"
#include "kelvora/model_step.h"

namespace {

using kelvora::Extended;
using kelvora::Model;
namespace xmath = kelvora::xmath;

// Selects a way of evaluating ln and exp for one benchmark.
class MathPathScope {
 public:
  explicit MathPathScope(xmath::MathPath path) { xmath::SetMathPath(path); }
  ~MathPathScope() { xmath::SetMathPath(xmath::BestPath()); }
  MathPathScope(const MathPathScope&) = delete;
  MathPathScope& operator=(const MathPathScope&) = delete;
};

// Wall-clock steps per second of each form, by name, for the summary.
std::map<std::string, double>& StepRates() {
  static std::map<std::string, double> rates;
  return rates;
}

// The two starts: the cloud as it is, and with group 2's B moved from 2.718
// to 2.719.
enum Start { EqualGroups = 0, UnequalGroups = 1 };

Model StartOf(int start) {
  Model m = kelvora::testing::Cloud();
  if (start == UnequalGroups) m.GroupParams[kelvora::B2] = 2.719L;
  return m;
}

std::string StartName(int start) { return start == UnequalGroups ? "unequal" : "equal"; }

// Every iteration takes the same first step from the same cloud, so both
// forms do exactly the same work.
void StepCloud(benchmark::State& state, const std::string& form,
               const kelvora::StepOptions& options) {
  const int startIndex = static_cast<int>(state.range(1));
  const std::string name = StartName(startIndex) + ": " + form;
  const Model start = StartOf(startIndex);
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
  const auto reference = StepRates().find(StartName(startIndex) + ": reference");
  if (form != "reference" && reference != StepRates().end()) {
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

void BM_FastStepWithLibcLogExp(benchmark::State& state) {
  const MathPathScope libc(xmath::MathPath::CLibrary);
  const int threads = static_cast<int>(state.range(0));
  StepCloud(state, "fast, libc, " + std::to_string(threads) + " thread(s)",
            {.Cool = false, .Fv = true, .Threads = threads, .Reference = false});
}

// One potential pass per iteration over the cloud's positions, recorded
// among the step rates as passes per second.
void BM_PotentialPass(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  const Model m = StartOf(static_cast<int>(state.range(1)));
  const auto begin = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(kelvora::PotentialEnergy(m, threads));
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - begin;
  StepRates()[StartName(static_cast<int>(state.range(1))) + ": potential, " +
              std::to_string(threads) + " thread(s)"] =
      static_cast<double>(state.iterations()) / elapsed.count();
  state.counters["passes/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}

// Arguments: threads, start.
void BothStarts(benchmark::internal::Benchmark* b, std::initializer_list<int> threads) {
  for (int start : {EqualGroups, UnequalGroups}) {
    for (int t : threads) b->Args({t, start});
  }
  b->ArgNames({"threads", "unequal"})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
}

BENCHMARK(BM_ReferenceStep)->Apply([](auto* b) { BothStarts(b, {1}); });
BENCHMARK(BM_FastStepWithLibcLogExp)->Apply([](auto* b) { BothStarts(b, {1, 2}); });
BENCHMARK(BM_FastStep)->Apply([](auto* b) { BothStarts(b, {1, 2}); });
BENCHMARK(BM_PotentialPass)->Apply([](auto* b) { BothStarts(b, {1, 2}); });

// ---- Per call ----------------------------------------------------------------

// Arguments like the step's: distances and scale factors for ln, exponents
// of the powers for exp.
std::vector<Extended> Arguments(bool forLn) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<Extended> x(4096);
  for (Extended& v : x) {
    const Extended u = static_cast<Extended>(unit(random)) + static_cast<Extended>(random()) * 0x1p-80L;
    v = forLn ? 0.02L + 6 * u : -60 + 80 * u;
  }
  return x;
}

using Single = Extended (*)(Extended);
using Batched = void (*)(const Extended*, Extended*, int);

void PerCall(benchmark::State& state, bool forLn, Single single) {
  const std::vector<Extended> x = Arguments(forLn);
  Extended sum = 0;
  for (auto _ : state) {
    for (Extended v : x) sum += single(v);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(x.size()));
}

void PerCallBatched(benchmark::State& state, bool forLn, Batched many) {
  const std::vector<Extended> x = Arguments(forLn);
  std::vector<Extended> y(x.size());
  for (auto _ : state) {
    many(x.data(), y.data(), static_cast<int>(x.size()));
    benchmark::DoNotOptimize(y.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(x.size()));
}

// Through the batches the step's pair rows use: each argument put at a
// lane, each result formed where it is read (here summed).
template <class Batch>
void ThroughBatch(benchmark::State& state, bool forLn) {
  const std::vector<Extended> x = Arguments(forLn);
  const int n = static_cast<int>(x.size());
  Extended sum = 0;
  for (auto _ : state) {
    Batch batch;
    for (int first = 0; first < n; first += Batch::Lanes) {
      const int count = std::min(Batch::Lanes, n - first);
      for (int l = 0; l < count; ++l) batch.Put(l, x[static_cast<std::size_t>(first + l)]);
      batch.Evaluate(count);
      for (int l = 0; l < count; ++l) sum += batch.Result(l);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(x.size()));
}

void PerCallThroughBatch(benchmark::State& state, bool forLn) {
  if (forLn) return ThroughBatch<xmath::LnBatch>(state, true);
  ThroughBatch<xmath::ExpBatch>(state, false);
}

Extended LibcLn(Extended x) { return logl(x); }
Extended LibcExp(Extended x) { return expl(x); }

BENCHMARK_CAPTURE(PerCall, Logl, true, LibcLn)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PerCall, Ln, true, xmath::Ln)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PerCallBatched, LnMany, true, xmath::LnMany)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PerCallThroughBatch, LnBatch, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PerCall, Expl, false, LibcExp)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PerCall, Exp, false, xmath::Exp)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PerCallBatched, ExpMany, false, xmath::ExpMany)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PerCallThroughBatch, ExpBatch, false)->Unit(benchmark::kMicrosecond);

void PrintSummaryOf(const std::string& start) {
  const auto& rates = StepRates();
  const auto rate = [&](const std::string& form) {
    const auto found = rates.find(start + ": " + form);
    return found == rates.end() ? 0.0 : found->second;
  };
  std::printf("\n%s groups, steps per second, 100 present taons (ln/exp path %s):\n",
              start.c_str(), xmath::PathName(xmath::ActivePath()));
  const double reference = rate("reference");
  for (const auto& [name, r] : rates) {
    if (name.rfind(start + ": ", 0) != 0) continue;
    const std::string form = name.substr(start.size() + 2);
    std::printf("  %-22s %10.2f", form.c_str(), r);
    if (reference > 0 && form != "reference") std::printf("   %.2f x reference", r / reference);
    std::printf("\n");
  }
  for (int threads : {1, 2}) {
    const std::string t = std::to_string(threads) + " thread(s)";
    if (rate("fast, libc, " + t) > 0 && rate("fast, " + t) > 0) {
      std::printf("  fast step, %s: %.2f x the same step with logl/expl\n", t.c_str(),
                  rate("fast, " + t) / rate("fast, libc, " + t));
    }
  }
  if (rate("fast, 1 thread(s)") > 0 && rate("fast, 2 thread(s)") > 0) {
    std::printf("  fast step, 2 threads: %.2f x 1 thread\n",
                rate("fast, 2 thread(s)") / rate("fast, 1 thread(s)"));
  }
  for (int threads : {1, 2}) {
    const std::string t = std::to_string(threads) + " thread(s)";
    if (rate("potential, " + t) <= 0 || rate("fast, " + t) <= 0) continue;
    // A log row every K steps adds (pass time / step time) / K to the run.
    const double share = rate("fast, " + t) / rate("potential, " + t);
    std::printf("  potential pass, %s: %.2f x a fast step; +%.2f %% with a row every 100 steps\n",
                t.c_str(), share, share);
  }
}

void PrintSummary() {
  PrintSummaryOf("equal");
  PrintSummaryOf("unequal");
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
