#pragma once
// A model whose stored values can be told apart byte by byte, for the tests
// of the configuration record and file.

#include <array>
#include <cstdint>
#include <cstring>

#include "kelvora/model.h"

namespace kelvora::testing {

using Bytes10 = std::array<std::uint8_t, ExtendedBytes>;

inline Bytes10 BitsOf(const Extended& v) {
  Bytes10 b;
  std::memcpy(b.data(), &v, b.size());
  return b;
}

// Every stored real differs from every other one; presence bytes cycle
// through 0, 1 and 2.
inline Model DistinctModel() {
  Model m;
  m.TaonCount = MaxTaons;
  Extended next = 1.0L;
  auto fill = [&next](Extended& v) { v = (next += 0.5L); };
  fill(m.Dt);
  for (Extended& p : m.GroupParams) fill(p);
  for (auto* a : {&m.PosX, &m.PosY, &m.PosZ, &m.VelX, &m.VelY, &m.VelZ})
    for (int i = 1; i <= MaxTaons; ++i) fill((*a)[i]);
  for (int i = 1; i <= MaxTaons; ++i) m.TaonPresent[i] = static_cast<std::uint8_t>(i % 3);
  return m;
}

}  // namespace kelvora::testing
