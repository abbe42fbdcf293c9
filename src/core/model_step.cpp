#include "kelvora/model_step.h"

#include "core/fast_step.h"
#include "core/fv_rules.h"
#include "core/time_step.h"
#include "core/worker_pool.h"

namespace kelvora {

void RunModelStep(Model& m, const StepOptions& options) {
  // The fast step declines whatever it cannot reproduce exactly, faults
  // included, so the literal step then yields the same state and error.
  const bool done = !options.Reference &&
                    TryAdvanceStepFast(m, options.Cool, StepThreadCount(options.Threads));
  if (!done) AdvanceStep(m, options.Cool);
  if (options.Fv) ApplyFvRules(m);
}

}  // namespace kelvora
