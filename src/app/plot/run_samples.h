#pragma once
// The run statistics the run plot keeps: one sample per step while the plot
// is open, in a bounded store so that a run of any length costs the same
// memory and the chart the same drawing time.
//
// Bounding: at most `capacity` samples are kept. When the store is full,
// every second sample is dropped and from then on only every second step
// offered is kept, so the kept samples always lie an equal number of steps
// apart (the stride: 1, 2, 4, ...) and cover the whole run from its first
// step.
//
// The potential and total energy take a pass over every pair of taons, as
// much work as a good part of a step: a sample holds them only when it is
// the n-th offer of the record with n a multiple of PotentialEvery (the
// other samples leave them absent). Those samples lie evenly spaced too,
// and once the stride reaches PotentialEvery every kept sample holds them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "kelvora/run_stats.h"

namespace kelvora::app {

class RunSamples {
 public:
  static constexpr std::size_t DefaultCapacity = 4096;
  // Offers between two samples with the potential energy: a power of two,
  // so that halving the store keeps them evenly spaced. A pass costs about
  // 0.43 of a step (kelvora_step_bench, one thread, CPU time); one in 32
  // steps adds about 1.4 % to the window's run, within the 3 % its run
  // with the plot open may cost (bench/window_run_bench.cpp). One in 16
  // would add 2.7 %, too close to that.
  static constexpr std::int64_t PotentialEvery = 32;
  // Forms the statistics of the step offered, with the potential and total
  // energy when asked for them.
  using Measure = std::function<RunStats(bool withPotential)>;

  // `capacity` is rounded up to an even number of at least 2.
  explicit RunSamples(std::size_t capacity = DefaultCapacity);

  // Offers the statistics after step s.Step. The same step again is
  // ignored; an earlier step starts the record over, since the model has
  // gone back (a file opened, a new figure, the counter reset).
  // `measure` is called only when the step is kept.
  void Offer(std::int64_t step, const Measure& measure);
  // Offers ready statistics, as they are.
  void Offer(const RunStats& s);
  void Clear();

  const std::vector<RunStats>& Kept() const { return kept_; }
  // Steps between two kept samples.
  std::int64_t Stride() const { return stride_; }
  // Whether samples were added or dropped since the last call.
  bool TakeChanged();

 private:
  void Halve();

  std::size_t capacity_;
  std::vector<RunStats> kept_;
  std::int64_t stride_ = 1;
  std::int64_t offered_ = 0;  // offers since the record started
  std::optional<std::int64_t> lastStep_;
  bool changed_ = false;
};

}  // namespace kelvora::app
