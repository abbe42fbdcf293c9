/*
 * Tests the extended-precision Ln and Exp, one by one and in batches, on the scalar, AVX2 and
 * AVX-512 paths. Special and invalid 80-bit encodings must give their expected result and exactly
 * their fault flags. Sampled arguments must match MPFR's correctly rounded value, and the vector
 * paths must reproduce the scalar path's bits and faults on arbitrary bit patterns. The lane
 * kernels must stay within a relative error of 2^-93. The path is a process-wide setting, so each
 * test switches to its path, skips when the CPU lacks it, returns to BestPath and clears the fault
 * flags.
 */
#include "core/math/ext_math.h"

#include <gtest/gtest.h>

#include <mpfr.h>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/fpu_guard.h"
#include "core/math/encoding.h"
#include "core/math/lane_block.h"
#include "core/math_test_support.h"
#include "core/mpfr_reference.h"

namespace kelvora::xmath {

// Lets the parameterized tests print a MathPath by its name.
void PrintTo(MathPath path, std::ostream* os) { *os << PathName(path); }

namespace {

using testing::ArgumentSet;
using testing::MpfrExp;
using testing::MpfrLn;
using testing::SameBits;

// The same order as the kernel table further down: that table picks its column by the path's
// integer value.
const MathPath AllPaths[] = {MathPath::Scalar, MathPath::Avx2, MathPath::Avx512};

// Runs the body of a test on one path, restoring the start-up choice after.
class OnPath {
 public:
  // ok_ records whether the path was accepted; the destructor restores BestPath even when it was
  // refused.
  explicit OnPath(MathPath path) : ok_(SetMathPath(path)) {}
  ~OnPath() { SetMathPath(BestPath()); }
  // Copying is deleted because a copy would run the restore a second time.
  OnPath(const OnPath&) = delete;
  OnPath& operator=(const OnPath&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

// GTEST_SKIP returns from the test body, so this macro must be used directly in a test; the
// guard's destructor still runs and restores the path.
#define SKIP_UNLESS_ON(guard, path)                                       \
  do {                                                                    \
    if (!(guard).ok()) {                                                  \
      GTEST_SKIP() << PathName(path) << " is not supported by this CPU"; \
    }                                                                     \
  } while (false)

Extended Make(std::uint16_t signAndExponent, std::uint64_t significand) {
  return FromParts(signAndExponent, significand);
}

// ---- Special arguments ---------------------------------------------------------

enum class Result { Same, NaN, PlusInfinity, MinusInfinity, PlusZero, One };

// One special argument: the function to call, the argument, the exact set of fault bits expected,
// and the kind of result.
struct SpecialCase {
  const char* name;
  Function function;
  Extended argument;
  unsigned faults;  // the fault flags the call must raise, and no others
  Result result;
};

void PrintTo(const SpecialCase& c, std::ostream* os) { *os << c.name; }

// These build 80-bit values from the sign-and-exponent field and the 64-bit significand. The cases
// below expect Invalid and a NaN for the pseudo and unnormal forms.
const Extended QuietNaN = Make(0x7FFF, 0xC000000000000000ull);
const Extended SignallingNaN = Make(0x7FFF, Int | 1);
const Extended PseudoNaN = Make(0x7FFF, 0x4000000000000001ull);
const Extended PseudoInfinity = Make(0x7FFF, 0);
const Extended PseudoDenormal = Make(0, Int | 1);
const Extended Unnormal = Make(0x3FFF, 0x4000000000000000ull);
const Extended Infinity = std::numeric_limits<Extended>::infinity();
const Extended Denormal = Make(0, 1);

constexpr unsigned Invalid = fpu::InvalidBit, ZeroDivide = fpu::ZeroDivideBit,
                   Overflow = fpu::OverflowBit;

// Each case runs on every path, both alone and inside a batch. Quiet NaNs must pass through bit
// for bit with no fault, while signalling and invalid encodings raise Invalid. Exp's underflow to
// +0 and Exp of a denormal give no tracked fault.
const SpecialCase SpecialCases[] = {
    {"LnPlusZero", Function::Ln, 0.0L, ZeroDivide, Result::MinusInfinity},
    {"LnMinusZero", Function::Ln, -0.0L, ZeroDivide, Result::MinusInfinity},
    {"LnNegative", Function::Ln, -1.0L, Invalid, Result::NaN},
    {"LnNegativeDenormal", Function::Ln, -Denormal, Invalid, Result::NaN},
    {"LnMinusInfinity", Function::Ln, -Infinity, Invalid, Result::NaN},
    {"LnPlusInfinity", Function::Ln, Infinity, 0, Result::PlusInfinity},
    {"LnQuietNaN", Function::Ln, QuietNaN, 0, Result::Same},
    {"LnNegativeQuietNaN", Function::Ln, -QuietNaN, 0, Result::Same},
    {"LnSignallingNaN", Function::Ln, SignallingNaN, Invalid, Result::NaN},
    {"LnPseudoNaN", Function::Ln, PseudoNaN, Invalid, Result::NaN},
    {"LnPseudoInfinity", Function::Ln, PseudoInfinity, Invalid, Result::NaN},
    {"LnPseudoDenormal", Function::Ln, PseudoDenormal, Invalid, Result::NaN},
    {"LnUnnormal", Function::Ln, Unnormal, Invalid, Result::NaN},
    {"LnOneIsExactlyZero", Function::Ln, 1.0L, 0, Result::PlusZero},
    {"ExpZero", Function::Exp, 0.0L, 0, Result::One},
    {"ExpMinusZero", Function::Exp, -0.0L, 0, Result::One},
    {"ExpDenormal", Function::Exp, Denormal, 0, Result::One},
    {"ExpPlusInfinity", Function::Exp, Infinity, 0, Result::PlusInfinity},
    {"ExpMinusInfinity", Function::Exp, -Infinity, 0, Result::PlusZero},
    {"ExpQuietNaN", Function::Exp, QuietNaN, 0, Result::Same},
    {"ExpSignallingNaN", Function::Exp, SignallingNaN, Invalid, Result::NaN},
    {"ExpPseudoNaN", Function::Exp, PseudoNaN, Invalid, Result::NaN},
    {"ExpPseudoInfinity", Function::Exp, PseudoInfinity, Invalid, Result::NaN},
    {"ExpPseudoDenormal", Function::Exp, PseudoDenormal, Invalid, Result::NaN},
    {"ExpUnnormal", Function::Exp, Unnormal, Invalid, Result::NaN},
    {"ExpJustBeyondTheRange", Function::Exp, 11356.5234062941439497L, Overflow,
     Result::PlusInfinity},
    {"ExpFarBeyondTheRange", Function::Exp, 1e6L, Overflow, Result::PlusInfinity},
    {"ExpLargestFinite", Function::Exp, std::numeric_limits<Extended>::max(), Overflow,
     Result::PlusInfinity},
    {"ExpUnderflowIsNoFault", Function::Exp, -1e6L, 0, Result::PlusZero},
    {"ExpLowestFinite", Function::Exp, std::numeric_limits<Extended>::lowest(), 0,
     Result::PlusZero},
};

// Same compares bits with the argument, so a quiet NaN's sign and payload must survive. NaN
// accepts any NaN. The other kinds compare bits, so -0 does not pass for +0. The final return is
// reached only for a value outside the enumerators.
bool Matches(Result expected, Extended argument, Extended y) {
  switch (expected) {
    case Result::Same: return SameBits(y, argument);
    case Result::NaN: return std::isnan(y);
    case Result::PlusInfinity: return SameBits(y, Infinity);
    case Result::MinusInfinity: return SameBits(y, -Infinity);
    case Result::PlusZero: return SameBits(y, 0.0L);
    case Result::One: return SameBits(y, 1.0L);
  }
  return false;
}

class SpecialArguments
    : public ::testing::TestWithParam<std::tuple<SpecialCase, MathPath, bool>> {};

// One call alone, and the same argument among ordinary ones in a batch: the
// result and exactly the expected faults.
TEST_P(SpecialArguments, RaiseExactlyTheirFaults) {
  // The special argument sits at index 7 among eighteen copies of 0.75. The faults of the whole
  // call must equal the case's faults, so the ordinary arguments may raise none of the tracked
  // bits. Neighbours 6 and 8 must still get MPFR's value for 0.75.
  const auto& [c, path, batched] = GetParam();
  OnPath on(path);
  SKIP_UNLESS_ON(on, path);
  std::vector<Extended> x(19, 0.75L), y(19);
  x[7] = c.argument;
  fpu::ClearFaults();
  if (!batched) {
    y[7] = c.function == Function::Ln ? Ln(x[7]) : Exp(x[7]);
  } else if (c.function == Function::Ln) {
    LnMany(x.data(), y.data(), static_cast<int>(x.size()));
  } else {
    ExpMany(x.data(), y.data(), static_cast<int>(x.size()));
  }
  EXPECT_EQ(RaisedFaults(), c.faults);
  EXPECT_TRUE(Matches(c.result, c.argument, y[7])) << "got " << y[7];
  if (batched) {
    const Extended ordinary = c.function == Function::Ln ? MpfrLn(0.75L) : MpfrExp(0.75L);
    EXPECT_TRUE(SameBits(y[6], ordinary) && SameBits(y[8], ordinary));
  }
  // Clears the flags so the next case starts with none raised.
  fpu::ClearFaults();
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, SpecialArguments,
    ::testing::Combine(::testing::ValuesIn(SpecialCases), ::testing::ValuesIn(AllPaths),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<SpecialCase, MathPath, bool>>& p) {
      // Builds names such as LnPlusZero followed by the path name and then _Batched or _Single.
      return std::string(std::get<0>(p.param).name) + "_" + PathName(std::get<1>(p.param)) +
             (std::get<2>(p.param) ? "_Batched" : "_Single");
    });

// ---- Against MPFR ---------------------------------------------------------------

struct SampleCase {
  Function function;
  ArgumentSet set;
  MathPath path;
};

// For each path, adds one case per Ln argument set and then one per Exp argument set.
std::vector<SampleCase> SampleCases() {
  std::vector<SampleCase> cases;
  for (MathPath path : AllPaths) {
    for (const ArgumentSet& s : testing::LnArguments()) cases.push_back({Function::Ln, s, path});
    for (const ArgumentSet& s : testing::ExpArguments()) cases.push_back({Function::Exp, s, path});
  }
  return cases;
}

void PrintTo(const SampleCase& c, std::ostream* os) {
  *os << (c.function == Function::Ln ? "Ln " : "Exp ") << c.set.Name << " on " << PathName(c.path);
}

// The faults a correctly rounded result implies: overflow where it is
// infinite for a finite argument.
unsigned FaultsOf(Extended argument, Extended expected) {
  // Exp of +infinity is infinite without a fault, so overflow is expected only for a finite
  // argument whose exact result is infinite.
  return std::isinf(expected) && !std::isinf(argument) ? Overflow : 0;
}

class AgainstMpfr : public ::testing::TestWithParam<SampleCase> {};

// 30,000 arguments per set (about 200,000 per function and path), in batches
// and one by one: every result the correctly rounded one, and the faults
// those imply and no others.
TEST_P(AgainstMpfr, EveryResultIsCorrectlyRounded) {
  const SampleCase& c = GetParam();
  OnPath on(c.path);
  SKIP_UNLESS_ON(on, c.path);
  const bool ln = c.function == Function::Ln;
  // Adding the function's value to the seed makes Ln and Exp sets with the same name draw
  // different arguments.
  std::mt19937_64 random(std::hash<std::string>{}(c.set.Name) + static_cast<int>(c.function));
  constexpr int Count = 30000;
  std::vector<Extended> x(Count), y(Count), expected(Count);
  unsigned expectedFaults = 0;
  for (int i = 0; i < Count; ++i) {
    x[i] = c.set.Draw(random);
    expected[i] = ln ? MpfrLn(x[i]) : MpfrExp(x[i]);
    expectedFaults |= FaultsOf(x[i], expected[i]);
  }
  fpu::ClearFaults();
  (ln ? LnMany : ExpMany)(x.data(), y.data(), Count);
  // The batch's faults are compared with the union of the faults every argument implies.
  EXPECT_EQ(RaisedFaults(), expectedFaults);
  int wrong = 0;
  for (int i = 0; i < Count; ++i) {
    // Each single call gets freshly cleared flags, so its faults belong to that argument alone. An
    // argument passes only if the batch result, the single result and those faults all agree; the
    // first five failures are reported.
    fpu::ClearFaults();
    const Extended single = ln ? Ln(x[i]) : Exp(x[i]);
    const unsigned faults = RaisedFaults();
    if (SameBits(y[i], expected[i]) && SameBits(single, expected[i]) &&
        faults == FaultsOf(x[i], expected[i])) {
      continue;
    }
    if (++wrong <= 5) {
      ADD_FAILURE() << std::hexfloat << "argument " << x[i] << ": expected " << expected[i]
                    << ", batch " << y[i] << ", single " << single << " with faults " << faults;
    }
  }
  EXPECT_EQ(wrong, 0);
  fpu::ClearFaults();
}

INSTANTIATE_TEST_SUITE_P(
    Samples, AgainstMpfr, ::testing::ValuesIn(SampleCases()),
    [](const ::testing::TestParamInfo<SampleCase>& p) {
      return std::string(p.param.function == Function::Ln ? "Ln" : "Exp") + "_" +
             p.param.set.Name + "_" + PathName(p.param.path);
    });

// ---- Paths against each other -------------------------------------------------

// Any 80-bit pattern at all, specials and invalid encodings included.
Extended RandomPattern(std::mt19937_64& random) {
  // The significand bits are fully random, so the integer bit is often clear and many patterns are
  // unnormals or pseudo-encodings.
  const std::uint64_t bits = random();
  std::uint16_t top = static_cast<std::uint16_t>(random());
  // Mostly exponents near 1 so that many patterns are ordinary arguments.
  if (top & 0x100) top = static_cast<std::uint16_t>((top & 0x8000) | (0x3FF0 + (top & 0x1F)));
  return Make(top, bits);
}

struct PathRun {
  std::vector<Extended> y;
  unsigned faults;
};

// Runs the batch function in pieces of `stride` arguments. For 50000 arguments and a stride of
// 333, that is 150 full pieces and a last one of 50.
PathRun RunOn(MathPath path, Function f, const std::vector<Extended>& x, int stride) {
  SetMathPath(path);
  PathRun run{std::vector<Extended>(x.size()), 0};
  // Faults are per stride of arguments, so that one bad argument does not
  // hide the faults of the others.
  for (std::size_t i = 0; i < x.size(); i += stride) {
    const int n = static_cast<int>(std::min<std::size_t>(stride, x.size() - i));
    fpu::ClearFaults();
    (f == Function::Ln ? LnMany : ExpMany)(x.data() + i, run.y.data() + i, n);
    // Folding each piece's faults in as faults × 7 + new makes the result depend on which piece
    // raised what. For example, a piece raising 1 followed by one raising 2 gives 1 × 7 + 2 = 9.
    run.faults = run.faults * 7 + RaisedFaults();
  }
  SetMathPath(BestPath());
  return run;
}

class VectorPath : public ::testing::TestWithParam<std::tuple<MathPath, Function>> {};

TEST_P(VectorPath, GivesTheScalarPathsBitsAndFaults) {
  const auto& [path, function] = GetParam();
  if (!PathSupported(path)) GTEST_SKIP() << PathName(path) << " is not supported by this CPU";
  std::mt19937_64 random(99);
  std::vector<Extended> x(50000);
  for (Extended& v : x) v = RandomPattern(random);
  // Both paths run with the same strides, so the fault sequences line up piece by piece; the first
  // differing result stops the test.
  for (int stride : {1, 5, 64, 333}) {
    const PathRun scalar = RunOn(MathPath::Scalar, function, x, stride);
    const PathRun vector = RunOn(path, function, x, stride);
    EXPECT_EQ(vector.faults, scalar.faults) << "stride " << stride;
    for (std::size_t i = 0; i < x.size(); ++i) {
      ASSERT_TRUE(SameBits(vector.y[i], scalar.y[i]))
          << "stride " << stride << ", argument " << std::hexfloat << x[i];
    }
  }
  fpu::ClearFaults();
}

INSTANTIATE_TEST_SUITE_P(
    Paths, VectorPath,
    ::testing::Combine(::testing::Values(MathPath::Avx2, MathPath::Avx512),
                       ::testing::Values(Function::Ln, Function::Exp)),
    [](const ::testing::TestParamInfo<std::tuple<MathPath, Function>>& p) {
      return std::string(PathName(std::get<0>(p.param))) +
             (std::get<1>(p.param) == Function::Ln ? "_Ln" : "_Exp");
    });

// ---- The fast evaluation's error bound -----------------------------------------

// |Hi + Lo - v| / |v| as a power of two, v the true value to 256 bits.
double ErrorExponent(double hi, double lo, mpfr_srcptr v) {
  mpfr_t d;
  mpfr_init2(d, 256);
  mpfr_set_d(d, hi, MPFR_RNDN);
  mpfr_add_d(d, d, lo, MPFR_RNDN);
  mpfr_sub(d, d, v, MPFR_RNDN);
  mpfr_div(d, d, v, MPFR_RNDN);
  const double e = mpfr_zero_p(d) ? -1000 : std::log2(std::fabs(mpfr_get_d(d, MPFR_RNDN)));
  mpfr_clear(d);
  return e;
}

class LaneError : public ::testing::TestWithParam<std::tuple<MathPath, Function>> {};

// The rounding test relies on the lanes being within 2^-93 of the truth,
// relative, as the error analysis bounds them; measured on the model's
// ranges and the hard places.
TEST_P(LaneError, StaysWithinTheStatedBound) {
  // Named variables, not a structured binding: the lambda below captures
  // `function`, which clang 14 does not allow of a binding.
  const MathPath path = std::get<0>(GetParam());
  const Function function = std::get<1>(GetParam());
  if (!PathSupported(path)) GTEST_SKIP() << PathName(path) << " is not supported by this CPU";
  // Rows are chosen by function (Ln 0, Exp 1) and columns by the path's integer value.
  const LaneKernel kernels[2][3] = {{LnLanesScalar, LnLanesAvx2, LnLanesAvx512},
                                    {ExpLanesScalar, ExpLanesAvx2, ExpLanesAvx512}};
  const LaneKernel kernel = kernels[function == Function::Exp][static_cast<int>(path)];
  const auto& sets = function == Function::Ln ? testing::LnArguments() : testing::ExpArguments();
  std::mt19937_64 random(5);
  mpfr_t v;
  mpfr_init2(v, 256);
  double worst = -1000;
  for (const ArgumentSet& set : sets) {
    // Sets whose arguments never reach the lanes (exp's subnormal results)
    // are left out.
    const auto reachesLanes = [&](Extended a) {
      return function == Function::Ln ? a != 1
                                      : fabsl(a) >= 0x1p-70L && a >= -11354 && a < 11357;
    };
    // Forty full blocks per set, each filled from at most 10 × BlockLanes draws; a set that cannot
    // fill a block is abandoned.
    for (int round = 0; round < 40; ++round) {
      LaneBlock b;
      Extended x[BlockLanes];
      int lanes = 0;
      for (int attempt = 0; attempt < 10 * BlockLanes && lanes < BlockLanes; ++attempt) {
        const Extended a = set.Draw(random);
        if (!reachesLanes(a)) continue;
        x[lanes] = a;
        (function == Function::Ln ? ReduceLn : ReduceExp)(a, b, lanes++);
      }
      if (lanes < BlockLanes) break;
      kernel(Tables(), b, BlockLanes);
      for (int l = 0; l < BlockLanes; ++l) {
        mpfr_set_ld(v, x[l], MPFR_RNDN);
        if (function == Function::Ln) {
          mpfr_log(v, v, MPFR_RNDN);
        } else {
          mpfr_exp(v, v, MPFR_RNDN);
          // For Exp, the reference is divided by 2^(K[l] >> 8) before the comparison with the
          // lane's Hi + Lo.
          mpfr_mul_2si(v, v, -(static_cast<long>(b.K[l]) >> 8), MPFR_RNDN);
        }
        worst = std::max(worst, ErrorExponent(b.Hi[l], b.Lo[l], v));
      }
    }
  }
  mpfr_clear(v);
  EXPECT_LT(worst, -93) << "worst relative error 2^" << worst;
  std::printf("worst relative error 2^%.1f\n", worst);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, LaneError,
    ::testing::Combine(::testing::ValuesIn(AllPaths), ::testing::Values(Function::Ln, Function::Exp)),
    [](const ::testing::TestParamInfo<std::tuple<MathPath, Function>>& p) {
      return std::string(PathName(std::get<0>(p.param))) +
             (std::get<1>(p.param) == Function::Ln ? "_Ln" : "_Exp");
    });

// ---- The environment -----------------------------------------------------------

// Another rounding mode does not change the results: they stay rounded to
// nearest (through the slow path).
TEST(ExtendedMath, OtherRoundingModesStillRoundToNearest) {
  std::mt19937_64 random(3);
  std::vector<Extended> x(200);
  for (Extended& v : x) v = testing::Uniform(random, -30, 30);
  for (int mode : {FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO}) {
    ASSERT_EQ(std::fesetround(mode), 0);
    std::vector<Extended> ln(x.size()), exp(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) ln[i] = Ln(fabsl(x[i]));
    ExpMany(x.data(), exp.data(), static_cast<int>(x.size()));
    std::fesetround(FE_TONEAREST);
    for (std::size_t i = 0; i < x.size(); ++i) {
      ASSERT_TRUE(SameBits(ln[i], MpfrLn(fabsl(x[i])))) << "mode " << mode;
      ASSERT_TRUE(SameBits(exp[i], MpfrExp(x[i]))) << "mode " << mode;
    }
  }
}

// SetMathPath must return exactly whether the CPU supports the path, and after success ActivePath
// must report it. The scalar path must always be supported.
TEST(ExtendedMath, SetMathPathRefusesWhatTheCpuLacks) {
  for (MathPath path : AllPaths) {
    EXPECT_EQ(SetMathPath(path), PathSupported(path)) << PathName(path);
    if (PathSupported(path)) {
      EXPECT_EQ(ActivePath(), path);
    }
  }
  SetMathPath(BestPath());
  EXPECT_TRUE(PathSupported(BestPath()));
  EXPECT_TRUE(PathSupported(MathPath::Scalar));
}

}  // namespace
}  // namespace kelvora::xmath
