#include "cli/config/config_fields.h"

namespace kelvora::cli {

std::string ParamName(int index) {
  return std::string(1, ParamLetters[index % ParamsPerGroup]) +
         std::to_string(index / ParamsPerGroup + 1);
}

std::string TaonFieldName(const TaonField& f, int i) { return f.name + std::to_string(i); }

}  // namespace kelvora::cli
