#pragma once
// Where the window's run ran away: the run checks the kinetic energy after
// every step against RunawayWatch's threshold and remembers the first step
// beyond it, for the run plot to mark. It says nothing else: the run goes
// on as the command-line tool's does, which warns in words.
//
// Which run a step belongs to: a run started by Go at step 0 measures its
// starting kinetic energy E0 there. A run continued by Go from the step
// the last one stopped at is the same run: it keeps E0 and the mark, so a
// run stopped and continued warns as an unbroken one would. Go from any
// other step (the model changed under the counter) starts a new watch
// with E0 the kinetic energy at that step.

#include <cstdint>
#include <optional>

#include "kelvora/model.h"
#include "kelvora/runaway_watch.h"

namespace kelvora::app {

class RunawayMarker {
 public:
  // Go was pressed with the model after `step` steps.
  void StartRun(const Model& m, std::int64_t step);
  // The model after `step` steps of the run: true when this step is the
  // one where the kinetic energy ran away.
  bool AfterStep(const Model& m, std::int64_t step);
  // The step it ran away at in the current run, if it has.
  std::optional<std::int64_t> Step() const { return step_; }
  // The kinetic energy the current run is measured from.
  std::optional<Extended> Initial() const;

 private:
  std::optional<RunawayWatch> watch_;
  std::int64_t lastStep_ = 0;
  std::optional<std::int64_t> step_;
};

}  // namespace kelvora::app
