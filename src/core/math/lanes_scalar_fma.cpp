// The lane kernels one double at a time with the fused multiply-add, for
// single calls on processors with the vector paths (which all have FMA).

#include <cstdint>
#include <cstring>

#include "core/math/lane_block.h"
#include "core/math/lane_target.h"

KELVORA_LANES_TARGET_BEGIN("fma")

#include "core/math/scalar_ops.h"

namespace kelvora::xmath {
namespace {
using O = ScalarOps<true>;
}  // namespace
}  // namespace kelvora::xmath

#include "core/math/dd_lanes.h"

namespace kelvora::xmath {

void LnLanesScalarFma(const MathTables& t, LaneBlock& b, int n) { LnLanes(t, b, n); }
void ExpLanesScalarFma(const MathTables& t, LaneBlock& b, int n) { ExpLanes(t, b, n); }

}  // namespace kelvora::xmath

KELVORA_LANES_TARGET_END
