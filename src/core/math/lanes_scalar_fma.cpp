// The lane kernels one double at a time with the fused multiply-add, for
// single calls on processors with the vector paths (which all have FMA).

#include <cstdint>
#include <cstring>

#include "core/math/lane_block.h"

#pragma GCC push_options
#pragma GCC target("fma")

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

#pragma GCC pop_options
