/*
 * Names a parameter by its letter within a group, then its one-based group number.
 */
#include "kelvora/param_names.h"

#include "kelvora/model.h"

namespace kelvora {

std::string ParamName(int index) {
  return std::string(1, ParamLetters[index % ParamsPerGroup]) +
         std::to_string(index / ParamsPerGroup + 1);
}

}  // namespace kelvora
