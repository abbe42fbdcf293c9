// The lane kernels one double at a time with nothing beyond SSE2: the path
// every x86-64 processor can take.

#include "core/math/lane_block.h"
#include "core/math/scalar_ops.h"

namespace kelvora::xmath {
namespace {
using O = ScalarOps<false>;
}  // namespace
}  // namespace kelvora::xmath

#include "core/math/dd_lanes.h"

namespace kelvora::xmath {

void LnLanesScalar(const MathTables& t, LaneBlock& b, int n) { LnLanes(t, b, n); }
void ExpLanesScalar(const MathTables& t, LaneBlock& b, int n) { ExpLanes(t, b, n); }

}  // namespace kelvora::xmath
