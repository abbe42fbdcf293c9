#include "kelvora/fault_cause.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

#include "core/force_law.h"
#include "core/fpu_guard.h"
#include "core/fv_rules.h"
#include "core/time_step.h"

namespace kelvora {

using fpu::Add;
using fpu::Div;
using fpu::Mul;
using fpu::Sub;

namespace {

constexpr int ShapeLetters[] = {ParamB, ParamC, ParamD, ParamF, ParamG};

// A fault the replay met: its kind and what caused it.
struct Finding {
  ArithFault Kind;
  std::string Cause;
};

// The kind of fault `work` raises with the model's guarded operations.
template <class Work>
std::optional<ArithFault> FaultOf(const Work& work) {
  fpu::ClearFaults();
  try {
    work();
  } catch (const ArithmeticError& e) {
    return e.fault();
  }
  return std::nullopt;
}

std::string ParamName(int group, int letter) {
  return std::string(1, "ABCDFG"[letter]) + std::to_string(group);
}

std::string Taons(int i, int j) {
  return "taons " + std::to_string(std::min(i, j)) + " and " + std::to_string(std::max(i, j));
}

std::string PlaceOf(ArithFault kind, const std::string& place) {
  return (kind == ArithFault::Overflow ? "overflow " : "") + place;
}

// ---- The force law, replayed ------------------------------------------------

using ScaleFactors = std::array<std::array<Extended, 5>, 4>;

// k = 1.029 / P, formed for all fifteen shape parameters on every call.
std::optional<Finding> FormScaleFactors(const Model& m, ScaleFactors& k) {
  for (int g = 1; g <= 3; ++g) {
    for (int s = 0; s < 5; ++s) {
      const Extended p = GroupParam(m, g, ShapeLetters[s]);
      const auto kind = FaultOf([&] { k[g][s] = Div(law::ScaleNumerator, p); });
      if (!kind) continue;
      const std::string name = ParamName(g, ShapeLetters[s]);
      if (*kind == ArithFault::DivisionByZero) return Finding{*kind, name + " is 0"};
      if (std::isnan(p)) return Finding{*kind, name + " is not a number"};
      return Finding{*kind, name + " is too close to 0"};
    }
  }
  return std::nullopt;
}

Extended Distance(const Model& m, int i, int j) {
  const auto square = [](Extended d) { return Mul(d, d); };
  const Extended z2 = square(Sub(m.PosZ[i], m.PosZ[j]));
  const Extended y2 = square(Sub(m.PosY[i], m.PosY[j]));
  const Extended x2 = square(Sub(m.PosX[i], m.PosX[j]));
  return fpu::Sqrt(Add(z2, Add(y2, x2)));
}

// What makes shape term `s` of the partner's group g fault at distance r.
std::string ShapeTermCause(const Model& m, ArithFault kind, int i, int j, int g, int s,
                           Extended r) {
  const Extended p = GroupParam(m, g, ShapeLetters[s]);
  if (kind == ArithFault::DivisionByZero && r == 0) return Taons(i, j) + " are at the same place";
  if (kind == ArithFault::InvalidOperation && p < 0) {
    return ParamName(g, ShapeLetters[s]) + " is negative";
  }
  if (kind == ArithFault::DivisionByZero && std::isinf(p)) {
    return ParamName(g, ShapeLetters[s]) + " is infinite";
  }
  return PlaceOf(kind, "in the force between " + Taons(i, j));
}

// One pair's contribution to ForceComponent(m, i, axis), operation by
// operation as the law forms it.
std::optional<Finding> PairContribution(const Model& m, const ScaleFactors& k, int i, int j,
                                        Axis axis, Extended& contribution) {
  Extended r = 0;
  if (const auto kind = FaultOf([&] { r = Distance(m, i, j); })) {
    return Finding{*kind, PlaceOf(*kind, "in the force between " + Taons(i, j))};
  }
  const int g = GroupOf(m, j);
  std::array<Extended, 5> t{};
  for (int s = 0; s < 5; ++s) {
    if (const auto kind = FaultOf([&] { t[s] = ShapeTerm(k[g][s], r); })) {
      return Finding{*kind, ShapeTermCause(m, *kind, i, j, g, s, r)};
    }
  }
  const TaonArray<Extended>& coord = Coordinates(m, axis);
  const auto kind = FaultOf([&] {
    const Extended sum = Add(t[0], Add(Add(Add(t[1], t[2]), t[3]), t[4]));
    const Extended direction = Div(Mul(Sub(coord[i], coord[j]), -1), r);
    contribution = Mul(Mul(direction, GroupParam(m, g, ParamA)), sum);
  });
  if (kind) return Finding{*kind, PlaceOf(*kind, "in the force between " + Taons(i, j))};
  return std::nullopt;
}

std::optional<Finding> ReplayForce(const Model& m, const ScaleFactors& k, int i, Axis axis,
                                   Extended& force) {
  force = 0;
  for (int j = 1; j <= m.TaonCount; ++j) {
    if (!m.TaonPresent[j] || j == i) continue;
    Extended contribution = 0;
    if (auto found = PairContribution(m, k, i, j, axis, contribution)) return found;
    if (const auto kind = FaultOf([&] { force = Add(force, contribution); })) {
      return Finding{*kind, PlaceOf(*kind, "in the force on taon " + std::to_string(i))};
    }
  }
  return std::nullopt;
}

constexpr Axis Axes[] = {Axis::X, Axis::Y, Axis::Z};
using Forces = TaonArray<std::array<Extended, 3>>;

// The forces of every present taon in the step's order; the first fault.
std::optional<Finding> ReplayForces(const Model& m, Forces& forces) {
  ScaleFactors k{};
  if (auto found = FormScaleFactors(m, k)) return found;
  for (int i = 1; i <= m.TaonCount; ++i) {
    if (!m.TaonPresent[i]) continue;
    for (int a = 0; a < 3; ++a) {
      if (auto found = ReplayForce(m, k, i, Axes[a], forces[i][a])) return found;
    }
  }
  return std::nullopt;
}

// ---- The integration and the FV rules ---------------------------------------

// The new velocity and position of every axis from the Next state the fault
// left. Where the fault came, that state is still the one the step started
// from; the velocity may already be new when the position overflowed, so
// that is tried on its own as well.
std::optional<Finding> ReplayIntegration(const Model& m, const StepOptions& options,
                                         const Forces& forces) {
  const std::array<const TaonArray<Extended>*, 3> vel = {&m.NextVelX, &m.NextVelY, &m.NextVelZ};
  const std::array<const TaonArray<Extended>*, 3> pos = {&m.NextPosX, &m.NextPosY, &m.NextPosZ};
  for (int i = 1; i <= m.TaonCount; ++i) {
    if (!m.TaonPresent[i]) continue;
    for (int a = 0; a < 3; ++a) {
      const Extended v0 = (*vel[a])[i], p0 = (*pos[a])[i];
      auto kind = FaultOf([&] {
        const Extended f = Mul(forces[i][a], m.Dt);
        const Extended v = Add(Mul(CoolFactor(options.Cool), v0), f);
        Add(p0, Mul(v, m.Dt));
      });
      if (!kind) kind = FaultOf([&] { Add(p0, Mul(v0, m.Dt)); });
      if (kind) return Finding{*kind, PlaceOf(*kind, "in the motion of taon " + std::to_string(i))};
    }
  }
  return std::nullopt;
}

// The values the FV rules compare, in the order they first compare them.
std::string FvNotANumber(const Model& m) {
  const struct {
    const Extended& Value;
    const char* Text;
  } tested[] = {{m.NextPosZ[2], "taon 2's position"}, {m.NextPosZ[1], "taon 1's position"},
                {m.NextVelX[2], "taon 2's velocity"}, {m.NextVelX[1], "taon 1's velocity"},
                {m.NextVelZ[1], "taon 1's velocity"}, {m.NextVelZ[2], "taon 2's velocity"}};
  for (const auto& t : tested) {
    if (std::isnan(t.Value)) return std::string(t.Text) + " is not a number";
  }
  return "";
}

std::optional<Finding> ReplayFvRules(const Model& m) {
  Model copy = m;
  const auto kind = FaultOf([&] { ApplyFvRules(copy); });
  if (!kind) return std::nullopt;
  const Extended b1 = m.GroupParams[B1], b3 = m.GroupParams[B3];
  if (*kind != ArithFault::Overflow && b1 * 2 + b3 == 0) return Finding{*kind, "2 B1 + B3 is 0"};
  const std::string nan = FvNotANumber(m);
  if (*kind == ArithFault::InvalidOperation && !nan.empty()) return Finding{*kind, nan};
  return Finding{*kind, PlaceOf(*kind, "in the FV rules")};
}

std::optional<Finding> FirstFault(const Model& m, const StepOptions& options) {
  auto forces = std::make_unique<Forces>();
  if (auto found = ReplayForces(m, *forces)) return found;
  if (auto found = ReplayIntegration(m, options, *forces)) return found;
  if (options.Fv) return ReplayFvRules(m);
  return std::nullopt;
}

}  // namespace

std::string FaultCause(const Model& m, ArithFault fault, const StepOptions& options) {
  if (m.TaonCount < 0 || m.TaonCount > MaxTaons) return "";
  std::string cause;
  try {
    std::optional<Finding> found = FirstFault(m, options);
    // A fault of another kind is not the one reported: the step faulted in
    // a part whose state is gone (the FV rules run after the copy pass), and
    // the replay met the next step's trouble instead.
    if (!found || found->Kind != fault) found = options.Fv ? ReplayFvRules(m) : std::nullopt;
    if (found && found->Kind == fault) cause = found->Cause;
  } catch (const std::exception&) {
    cause.clear();
  }
  fpu::ClearFaults();
  return cause;
}

std::string FaultTextWithCause(const Model& m, ArithFault fault, const StepOptions& options) {
  const std::string cause = FaultCause(m, fault, options);
  return std::string(ArithFaultText(fault)) + (cause.empty() ? "" : " (" + cause + ")");
}

}  // namespace kelvora
