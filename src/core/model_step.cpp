#include "core/model_step.h"

#include "core/fv_rules.h"
#include "core/time_step.h"

namespace kelvora {

void RunModelStep(Model& m, const StepOptions& options) {
  AdvanceStep(m, options.Cool);
  if (options.Fv) ApplyFvRules(m);
}

}  // namespace kelvora
