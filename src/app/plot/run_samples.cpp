#include "app/plot/run_samples.h"

namespace kelvora::app {

RunSamples::RunSamples(std::size_t capacity) : capacity_(capacity < 2 ? 2 : capacity + capacity % 2) {
  kept_.reserve(capacity_);
}

void RunSamples::Offer(const RunStats& s) {
  Offer(s.Step, [&s](bool) { return s; });
}

void RunSamples::Offer(std::int64_t step, const Measure& measure) {
  if (lastStep_ && step == *lastStep_) return;
  if (lastStep_ && step < *lastStep_) Clear();
  lastStep_ = step;
  // The n-th offer since the start is kept when n is a multiple of the
  // stride, which keeps the samples evenly spaced across halvings.
  const std::int64_t n = offered_++;
  if (n % stride_ != 0) return;
  kept_.push_back(measure(n % PotentialEvery == 0));
  changed_ = true;
  if (kept_.size() == capacity_) Halve();
}

void RunSamples::Halve() {
  std::size_t to = 0;
  for (std::size_t from = 0; from < kept_.size(); from += 2) kept_[to++] = kept_[from];
  kept_.resize(to);
  stride_ *= 2;
}

void RunSamples::Clear() {
  kept_.clear();
  stride_ = 1;
  offered_ = 0;
  lastStep_.reset();
  changed_ = true;
}

bool RunSamples::TakeChanged() {
  const bool changed = changed_;
  changed_ = false;
  return changed;
}

}  // namespace kelvora::app
