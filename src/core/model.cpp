#include "core/model.h"

namespace kelvora {

int GroupOf(const Model& m, int i) {
  const int n = m.TaonCount;
  if (i <= n - 50) return 1;
  if (i <= n - 20) return 2;
  return 3;
}

}  // namespace kelvora
