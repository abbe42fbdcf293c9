// The lane kernels one double at a time with the fused multiply-add, for
// single calls on processors with the vector paths (which all have FMA).

#include <cstdint>
#include <cstring>

#include "core/math/lane_block.h"

// Clang ignores GCC's target pragma; its own form gives every function
// declared up to the closing pragma (the kernels and their templates) the
// same target.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("fma")
#endif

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

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
