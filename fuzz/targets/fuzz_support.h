#pragma once
// What the fuzz entry points share: a scratch folder for inputs that must be
// files, and the check that throws FuzzPropertyBroken.

#include <cstddef>
#include <cstdint>
#include <string>

#include "kelvora/model.h"

namespace kelvora::fuzz {

// A path in a scratch folder made once per process and removed at exit;
// the file there is replaced with `bytes`.
std::string PutScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size);

// Throws FuzzPropertyBroken(`what`) unless `holds`.
void Require(bool holds, const std::string& what);


// Every real a configuration holds: Dt, the parameters, then the six
// per-taon arrays of all 100 slots.
template <class Visit>
void ForEachValue(const Model& m, Visit visit) {
  visit(m.Dt);
  for (const Extended& p : m.GroupParams) visit(p);
  for (int i = 1; i <= MaxTaons; ++i) {
    for (const auto* a : {&m.PosX, &m.PosY, &m.PosZ, &m.VelX, &m.VelY, &m.VelZ}) visit((*a)[i]);
  }
}

}  // namespace kelvora::fuzz
