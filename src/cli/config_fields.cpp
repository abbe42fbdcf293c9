/*
 * Builds a parameter's name from a letter and a one-based group number, and gives a model whose
 * TaonCount is MaxTaons and FigureKind is 1.
 */
#include "cli/config_fields.h"

namespace kelvora::cli {

std::string ParamName(int index) {
  return std::string(1, ParamLetters[index % ParamsPerGroup]) +
         std::to_string(index / ParamsPerGroup + 1);
}

Model FreshModel() {
  Model m;
  m.TaonCount = MaxTaons;
  m.FigureKind = 1;
  return m;
}

}  // namespace kelvora::cli
