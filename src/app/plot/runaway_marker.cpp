/*
 * Follows a run's kinetic energy with a RunawayWatch built from its starting value, and records
 * the step at which the watch's check reports a runaway.
 */
#include "app/plot/runaway_marker.h"

#include "kelvora/run_stats.h"

namespace kelvora::app {

void RunawayMarker::StartRun(const Model& m, std::int64_t step) {
  // Going on from the step the last run stopped at keeps the watch, its starting energy and the
  // mark.
  if (watch_ && step == lastStep_) return;
  watch_.emplace(ComputeRunStats(m, step).KineticEnergy);
  lastStep_ = step;
  step_.reset();
}

bool RunawayMarker::AfterStep(const Model& m, std::int64_t step) {
  // With no Go yet, the first step seen starts the watch from its own kinetic energy.
  if (!watch_) StartRun(m, step);
  lastStep_ = step;
  if (!watch_->Check(ComputeRunStats(m, step).KineticEnergy)) return false;
  step_ = step;
  return true;
}

std::optional<Extended> RunawayMarker::Initial() const {
  if (!watch_) return std::nullopt;
  return watch_->Initial();
}

}  // namespace kelvora::app
