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

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "kelvora/run_stats.h"

namespace kelvora::app {

class RunSamples {
 public:
  static constexpr std::size_t DefaultCapacity = 4096;

  // `capacity` is rounded up to an even number of at least 2.
  explicit RunSamples(std::size_t capacity = DefaultCapacity);

  // Offers the statistics after step s.Step. The same step again is
  // ignored; an earlier step starts the record over, since the model has
  // gone back (a file opened, a new figure, the counter reset).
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
