// The batches that take arguments one at a time at the caller's lanes give
// LnMany's and ExpMany's bits and raise their faults, on every path, for any
// argument: the extremes of the range above all, where splitting an
// argument into doubles could overflow or lose bits.

#include "core/math/lane_batch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "core/fpu_guard.h"
#include "core/math_test_support.h"
#include "core/math/encoding.h"
#include "core/mpfr_reference.h"

namespace kelvora::xmath {

// Defined beside LnMany's and ExpMany's own tests.
void PrintTo(MathPath path, std::ostream* os);

namespace {

using testing::MpfrExp;
using testing::SameBits;

using Limits = std::numeric_limits<Extended>;

// Arguments at and around every boundary a split or a range test has.
std::vector<Extended> Extremes() {
  std::vector<Extended> x = {
      Limits::max(), Limits::min(), Limits::denorm_min(), FromParts(0, Int - 1),  // largest subnormal
      1e400L, 1e-400L, 1e308L, 1e-308L, 0x1p-1022L, 0x1p-1075L, 0x1p1024L,
      FromParts(0x3FFF, 0x4000000000000000ull),  // unnormal
      FromParts(0, Int | 1),                     // pseudo-denormal
      FromParts(0x7FFF, 0xC000000000000000ull),  // quiet NaN
      FromParts(0x7FFF, Int | 1),                // signalling NaN
      Limits::infinity(), 0.0L, 1.0L, 1.5L, 0x1p-70L, 0x1.fffffffffffffffep-71L,
      11354.0L, 11356.5L, 11357.0L, 11400.0L, 11399.3L, 1e6L,
      // The logarithm's lanes take 2^-900 < x < 2^900.
      0x1p900L, 0x1.fffffffffffffffep899L, 0x1p-900L, 0x1.0000000000000002p-900L};
  const std::size_t n = x.size();
  for (std::size_t i = 0; i < n; ++i) x.push_back(-x[i]);
  return x;
}

// Any 80-bit pattern, mostly with exponents near 1 and near the range's
// ends, so that many are ordinary arguments and many are not.
std::vector<Extended> RandomPatterns() {
  std::mt19937_64 random(2718);
  std::vector<Extended> x(20000);
  for (Extended& v : x) {
    const std::uint64_t bits = random();
    std::uint16_t top = static_cast<std::uint16_t>(random());
    if (top & 0x100) top = static_cast<std::uint16_t>((top & 0x8000) | (0x3FF0 + (top & 0x1F)));
    v = FromParts(top, bits | (top & 0x200 ? Int : 0));
  }
  return x;
}

struct Outcome {
  std::vector<Extended> y;
  std::vector<unsigned> faults;  // per stride of arguments
};

Outcome ThroughMany(Function f, const std::vector<Extended>& x, std::size_t stride) {
  Outcome run{std::vector<Extended>(x.size()), {}};
  for (std::size_t i = 0; i < x.size(); i += stride) {
    const int n = static_cast<int>(std::min(stride, x.size() - i));
    fpu::ClearFaults();
    (f == Function::Ln ? LnMany : ExpMany)(x.data() + i, run.y.data() + i, n);
    run.faults.push_back(RaisedFaults());
  }
  return run;
}

// How the batch is used: a new one per stride of arguments or one for all,
// and lanes put in order or backwards (so that a lane's result is seen to
// be its own argument's, whatever was put before or after it).
struct Use {
  bool OneBatch, Backwards;
};

template <class Batch>
Outcome ThroughBatch(const std::vector<Extended>& x, std::size_t stride, Use use) {
  Outcome run{std::vector<Extended>(x.size()), {}};
  Batch kept;
  for (std::size_t i = 0; i < x.size(); i += stride) {
    fpu::ClearFaults();
    Batch fresh;
    Batch& batch = use.OneBatch ? kept : fresh;
    const std::size_t end = std::min(i + stride, x.size());
    for (std::size_t first = i; first < end; first += Batch::Lanes) {
      const int n = static_cast<int>(std::min<std::size_t>(Batch::Lanes, end - first));
      for (int k = 0; k < n; ++k) {
        const int l = use.Backwards ? n - 1 - k : k;
        batch.Put(l, x[first + static_cast<std::size_t>(l)]);
      }
      batch.Evaluate(n);
      for (int l = 0; l < n; ++l) run.y[first + static_cast<std::size_t>(l)] = batch.Result(l);
    }
    run.faults.push_back(RaisedFaults());
  }
  return run;
}

class LaneBatchOnPath : public ::testing::TestWithParam<std::tuple<MathPath, Function>> {
 protected:
  void TearDown() override {
    SetMathPath(BestPath());
    fpu::ClearFaults();
  }

  // The batch against LnMany/ExpMany on the same path (each vector path's
  // results are checked against the scalar one elsewhere).
  void ExpectSameAsMany(const std::vector<Extended>& x, std::size_t stride) {
    const auto& [path, function] = GetParam();
    if (!SetMathPath(path)) GTEST_SKIP() << PathName(path) << " is not supported by this CPU";
    const Outcome many = ThroughMany(function, x, stride);
    for (Use use : {Use{false, false}, Use{true, false}, Use{true, true}}) {
      const Outcome batch = function == Function::Ln ? ThroughBatch<LnBatch>(x, stride, use)
                                                     : ThroughBatch<ExpBatch>(x, stride, use);
      const std::string how = "stride " + std::to_string(stride) + (use.OneBatch ? ", one batch" : "") +
                              (use.Backwards ? ", backwards" : "");
      ASSERT_EQ(batch.faults, many.faults) << how;
      for (std::size_t i = 0; i < x.size(); ++i) {
        ASSERT_TRUE(SameBits(batch.y[i], many.y[i])) << how << ", argument " << std::hexfloat << x[i];
      }
    }
  }
};

TEST_P(LaneBatchOnPath, ExtremesGiveTheArrayCallsBitsAndOnlyTheirFaults) {
  // One argument per stride: a fault a split raised would show beside an
  // argument that raises none.
  ExpectSameAsMany(Extremes(), 1);
  // All at once: the special arguments interleaved with lanes.
  ExpectSameAsMany(Extremes(), Extremes().size());
}

TEST_P(LaneBatchOnPath, AnyPatternGivesTheArrayCallsBitsAndFaults) {
  for (std::size_t stride : {std::size_t{7}, std::size_t{64}, std::size_t{333}}) {
    ExpectSameAsMany(RandomPatterns(), stride);
  }
}

TEST_P(LaneBatchOnPath, OrdinaryArgumentsFillWholeBatches) {
  // Many more than a batch of arguments, all for the lanes: whole batches,
  // one after another.
  std::mt19937_64 random(1029);
  std::uniform_real_distribution<double> u(-40, 40);
  std::vector<Extended> x(5 * BlockLanes + 3);
  for (Extended& v : x) {
    v = static_cast<Extended>(u(random)) * (1 + static_cast<Extended>(random()) * 0x1p-70L);
    if (std::get<1>(GetParam()) == Function::Ln) v = fabsl(v) + 0.5L;
  }
  ExpectSameAsMany(x, x.size());
}

// The exponential's result is scaled by a power of two the kernel gives as
// a double up to 2^+-999 and Evaluate forms itself beyond; arguments under
// 2^-70 in size, tested after the split into doubles (which loses some of
// them), give 1. Each side of both edges against the correctly rounded
// value, with no fault.
TEST_P(LaneBatchOnPath, ExpScalesAndTinyArgumentsGiveTheRoundedValue) {
  const auto& [path, function] = GetParam();
  if (function != Function::Exp) GTEST_SKIP() << "exponential only";
  if (path == MathPath::CLibrary) GTEST_SKIP() << "the C library's expl is not correctly rounded";
  if (!SetMathPath(path)) GTEST_SKIP() << PathName(path) << " is not supported by this CPU";
  constexpr Extended Ln2 = 0.693147180559945309417232121458176568L;
  std::vector<Extended> x;
  // The edges, the double's own exponent range, and far beyond it.
  for (int power : {-1001, -1000, -999, -998, 998, 999, 1000, 1001, -1023, -1022, 1023, 1024,
                    -9000, 9000}) {
    for (Extended offset : {-0x1p-40L, 0.0L, 0x1p-40L, 0.25L}) x.push_back(power * Ln2 + offset);
  }
  for (Extended tiny : {0x1p-70L, 0x1.fffffffffffffffep-71L, 0x1p-71L, 0x1p-1022L, 0x1p-1074L,
                        0x1p-1080L, Limits::denorm_min(), 0.0L}) {
    x.push_back(tiny);
    x.push_back(-tiny);
  }
  ASSERT_LE(x.size(), static_cast<std::size_t>(ExpBatch::Lanes));
  std::vector<Extended> y(x.size());
  fpu::ClearFaults();
  ExpBatch batch;
  for (std::size_t i = 0; i < x.size(); ++i) batch.Put(static_cast<int>(i), x[i]);
  batch.Evaluate(static_cast<int>(x.size()));
  for (std::size_t i = 0; i < x.size(); ++i) y[i] = batch.Result(static_cast<int>(i));
  EXPECT_EQ(RaisedFaults(), 0u);
  for (std::size_t i = 0; i < x.size(); ++i) {
    EXPECT_TRUE(SameBits(y[i], MpfrExp(x[i]))) << std::hexfloat << x[i] << " gave " << y[i];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, LaneBatchOnPath,
    ::testing::Combine(::testing::Values(MathPath::Scalar, MathPath::Avx2, MathPath::Avx512,
                                         MathPath::CLibrary),
                       ::testing::Values(Function::Ln, Function::Exp)),
    [](const ::testing::TestParamInfo<std::tuple<MathPath, Function>>& p) {
      return std::string(PathName(std::get<0>(p.param))) +
             (std::get<1>(p.param) == Function::Ln ? "_Ln" : "_Exp");
    });

}  // namespace
}  // namespace kelvora::xmath
