#include "core/math/ext_math.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include <emmintrin.h>

#include "core/math/encoding.h"
#include "core/math/lane_block.h"
#include "core/math/lane_batch.h"
#include "core/math/path_check.h"
#include "core/math/path_kernels.h"
#include "core/math/slow_path.h"

namespace kelvora::xmath {

namespace {

// ---- Faults, raised by the operation that defines them ---------------------

Extended Hidden(Extended v) {
  asm volatile("" : "+m"(v));
  return v;
}

Extended RaiseInvalid() { return Hidden(0.0L) / Hidden(0.0L); }
Extended RaiseDivisionByZero() { return Hidden(-1.0L) / Hidden(0.0L); }
Extended RaiseOverflow() {
  return Hidden(std::numeric_limits<Extended>::max()) * Hidden(2.0L);
}
// A result too small even for the subnormals: zero, with underflow (no fault).
Extended UnderflowToZero() {
  return Hidden(std::numeric_limits<Extended>::min()) * Hidden(std::numeric_limits<Extended>::min());
}

// ---- Where the fast evaluation can go -----------------------------------------

// Rounding to nearest in both units, 64-bit x87 precision, no flush to zero:
// what the double-double arithmetic and the final x87 sum need.
bool StandardEnvironment() {
  unsigned short control;
  unsigned int mxcsr;
  asm volatile("fnstcw %0" : "=m"(control));
  asm volatile("stmxcsr %0" : "=m"(mxcsr));
  return (control & 0x0F00) == 0x0300 && (mxcsr & 0xE040) == 0;
}

// Exp arguments: above OverflowFrom the result is beyond the range; below
// SubnormalFrom it may be subnormal (the slow path rounds those); below
// ZeroFrom it is under half the smallest subnormal, 2^-16446 (ln of that is
// -11399.30...). Within 2^-70 of 0 it rounds to 1.
constexpr Extended OverflowFrom = 11357.0L;
constexpr Extended SubnormalFrom = -11354.0L;
constexpr Extended ZeroFrom = -11400.0L;
constexpr Extended NearZero = 0x1p-70L;

// 2^k for the exponents of normal extended reals.
Extended PowerOfTwo(int k) {
  return FromParts(static_cast<std::uint16_t>(k + 16383), 1ull << 63);
}

// (R * 2^K) where R is near 1: exact unless beyond the range, which then
// raises overflow. The step's exponents are mostly small: for those the
// kernel gives the power of two as a double (LaneBlock::Scale), and this is
// for the rest.
[[gnu::noinline]] Extended ScaledFar(Extended r, int k) {
  if (k > 16383) return r * PowerOfTwo(16383) * PowerOfTwo(k - 16383);
  return r * PowerOfTwo(k);
}

// ---- Reduction of the arguments into lanes ----------------------------------

// The lanes' logarithm arguments, from the bits alone: a positive normal
// number other than 1.
bool LnOrdinary(const ExtendedParts& p) {
  constexpr std::uint64_t IntegerBit = 1ull << 63;
  return !p.Negative && p.Exponent != 0 && p.Exponent != 0x7FFF && (p.Significand & IntegerBit) &&
         !(p.Exponent == 0x3FFF && p.Significand == IntegerBit);
}

// A logarithm argument as the lanes take it, for any positive x, split
// from the bits (an x87 store to double of a value beyond the double range
// would raise overflow): significand m = A + B in [sqrt(1/2), sqrt(2)) and
// exponent C. sqrt(2) 2^63: significands above it are halved.
constexpr std::uint64_t LnHalveAbove = 0xB504F333F9DE6484ull;

void LnLane(const ExtendedParts& p, LaneBlock& b, int lane) {
  std::uint64_t s = p.Significand;
  int e = (p.Exponent == 0 ? 1 : p.Exponent) - 16383;
  const int shift = __builtin_clzll(s);  // subnormals only
  s <<= shift;
  e -= shift;
  double half = 1;
  if (s > LnHalveAbove) {
    half = 0.5;
    ++e;
  }
  b.A[lane] = static_cast<double>(s >> 11) * 0x1p-52 * half;
  b.B[lane] = static_cast<double>(s & 0x7FF) * 0x1p-63 * half;
  b.C[lane] = e;
}

// ln: false if x is an ordinary positive number for the lanes; otherwise
// true with the result in y, faults raised. The common case is told from
// the bits inline (LnOrdinary); the rest is out of line.
[[gnu::noinline]] bool LnSpecial(Extended x, const ExtendedParts& p, Extended& y) {
  if (LnOrdinary(p)) return false;
  switch (Classify(p)) {
    case Encoding::Invalid: y = RaiseInvalid(); return true;
    case Encoding::QuietNaN: y = x; return true;
    case Encoding::Zero: y = RaiseDivisionByZero(); return true;
    default: break;
  }
  if (p.Negative) {
    y = RaiseInvalid();
    return true;
  }
  if (Classify(p) == Encoding::Infinity) {
    y = x;
    return true;
  }
  if (x == 1) {
    y = 0;
    return true;
  }
  return false;
}

// Where an argument goes: into the lanes, straight to the slow path, or
// nowhere, its result being known.
enum class Way { Lanes, Slow, Done };

// The common case, from the bits alone: a normal number with
// 2^-70 <= |x| < 2^13.
inline bool ExpOrdinary(const ExtendedParts& p) {
  return p.Exponent >= 0x3FFF - 70 && p.Exponent < 0x3FFF + 13 && (p.Significand >> 63) != 0;
}

[[gnu::noinline]] Way ExpSpecial(Extended x, const ExtendedParts& p, Extended& y) {
  if (ExpOrdinary(p)) return Way::Lanes;
  switch (Classify(p)) {
    case Encoding::Invalid: y = RaiseInvalid(); return Way::Done;
    case Encoding::QuietNaN: y = x; return Way::Done;
    case Encoding::Infinity: y = p.Negative ? 0 : x; return Way::Done;
    default: break;
  }
  if (x >= OverflowFrom) {
    y = RaiseOverflow();
    return Way::Done;
  }
  if (x < ZeroFrom) {
    y = UnderflowToZero();
    return Way::Done;
  }
  if (fabsl(x) < NearZero) {
    y = 1;
    return Way::Done;
  }
  return x < SubnormalFrom ? Way::Slow : Way::Lanes;
}

void ExpLane(Extended x, LaneBlock& b, int lane) {
  const double hi = static_cast<double>(x);
  b.A[lane] = hi;
  b.B[lane] = static_cast<double>(x - hi);  // exact
}

// ---- Paths ---------------------------------------------------------------------

// The start-up choice, made on first use: the widest supported path that
// gives the scalar path's bits on the check table.
MathPath StartUpPath() {
  static const MathPath path = CheckedBestPath();
  return path;
}

std::atomic<MathPath>& Active() {
  static std::atomic<MathPath> path{StartUpPath()};
  return path;
}

// ---- Lanes in blocks -------------------------------------------------------------

// Arguments pass through Add: ordinary ones into lanes, the rest answered
// at once; a full block is evaluated and its results written back.
template <class Traits>
class Batch {
 public:
  Batch(const Extended* x, Extended* y, LaneKernel kernel, int width)
      : x_(x), y_(y), kernel_(kernel), width_(width), tables_(Tables()) {}

  void Add(int i, Extended x) {
    const ExtendedParts p = PartsOf(x);
    switch (Traits::Route(x, p, y_[i])) {
      case Way::Done: return;
      case Way::Slow: y_[i] = Traits::Slow(x); return;
      case Way::Lanes: break;
    }
    Traits::Reduce(x, p, block_, lanes_);
    index_[lanes_] = i;
    if (++lanes_ == BlockLanes) Flush();
  }

  void Flush() {
    if (lanes_ == 0) return;
    const int padded = (lanes_ + width_ - 1) / width_ * width_;
    for (int l = lanes_; l < padded; ++l) Traits::Reduce(Traits::Pad, PartsOf(Traits::Pad), block_, l);
    kernel_(tables_, block_, padded);
    for (int l = 0; l < lanes_; ++l) {
      // x_[i] is still the argument where x and y are one array: only
      // lane i's own result is written to element i, and only here.
      const int i = index_[l];
      y_[i] = block_.Ok[l] != 0 ? Traits::Finish(block_, l) : Traits::Slow(x_[i]);
    }
    lanes_ = 0;
  }

 private:
  const Extended* x_;
  Extended* y_;
  LaneKernel kernel_;
  int width_;
  const MathTables& tables_;
  LaneBlock block_;
  int lanes_ = 0;
  int index_[BlockLanes];
};

struct LnTraits {
  static constexpr Extended Pad = 1.5L;
  static Way Route(Extended x, const ExtendedParts& p, Extended& y) {
    if (LnOrdinary(p)) return Way::Lanes;
    return LnSpecial(x, p, y) ? Way::Done : Way::Lanes;
  }
  static void Reduce(Extended, const ExtendedParts& p, LaneBlock& b, int lane) { LnLane(p, b, lane); }
  static Extended Finish(const LaneBlock& b, int lane) { return LaneSum(b, lane); }
  static Extended Slow(Extended x) { return SlowLn(x); }
  static Extended Libc(Extended x) { return logl(x); }
  static LaneKernel Kernel(const PathKernels& k) { return k.Ln; }
};

struct ExpTraits {
  static constexpr Extended Pad = 1.5L;
  static Way Route(Extended x, const ExtendedParts& p, Extended& y) {
    return ExpOrdinary(p) ? Way::Lanes : ExpSpecial(x, p, y);
  }
  static void Reduce(Extended x, const ExtendedParts&, LaneBlock& b, int lane) { ExpLane(x, b, lane); }
  static Extended Finish(const LaneBlock& b, int lane) {
    const double scale = b.Scale[lane];
    if (scale != 0) [[likely]] return LaneSum(b, lane) * static_cast<Extended>(scale);
    return ScaledFar(LaneSum(b, lane), static_cast<int>(b.K[lane]) >> 8);
  }
  static Extended Slow(Extended x) { return SlowExp(x); }
  static Extended Libc(Extended x) { return expl(x); }
  static LaneKernel Kernel(const PathKernels& k) { return k.Exp; }
};

template <class Traits>
void Many(const Extended* x, Extended* y, int n, LaneKernel kernel, int width) {
  if (!StandardEnvironment()) kernel = nullptr;
  Batch<Traits> batch(x, y, kernel, width);
  for (int i = 0; i < n; ++i) {
    if (kernel != nullptr) {
      batch.Add(i, x[i]);
      continue;
    }
    Extended r;
    const ExtendedParts p = PartsOf(x[i]);
    y[i] = Traits::Route(x[i], p, r) == Way::Done ? r : Traits::Slow(x[i]);
  }
  batch.Flush();
}

// One argument or many, on the active path; the C library's function on the
// baseline path.
template <class Traits>
void OnActivePath(const Extended* x, Extended* y, int n, bool single) {
  const MathPath path = Active().load(std::memory_order_relaxed);
  if (path == MathPath::CLibrary) {
    for (int i = 0; i < n; ++i) y[i] = Traits::Libc(x[i]);
    return;
  }
  const PathKernels k = single ? SingleKernelsOf(path) : BatchKernelsOf(path);
  Many<Traits>(x, y, n, Traits::Kernel(k), k.Width);
}

}  // namespace

namespace {

// Calls f(l) for each l < n with v[l] == 0, n <= BlockLanes. Such lanes are
// rare: each group of 8 is looked at with four SSE2 comparisons (which
// every x86-64 processor has) first.
template <class F>
void ForEachZero(const double* v, int n, const F& f) {
  static_assert(BlockLanes % 8 == 0);
  const __m128d zero = _mm_setzero_pd();
  for (int g = 0; g < n; g += 8) {
    const double* p = v + g;
    const __m128d low = _mm_or_pd(_mm_cmpeq_pd(_mm_load_pd(p), zero), _mm_cmpeq_pd(_mm_load_pd(p + 2), zero));
    const __m128d high = _mm_or_pd(_mm_cmpeq_pd(_mm_load_pd(p + 4), zero), _mm_cmpeq_pd(_mm_load_pd(p + 6), zero));
    if (_mm_movemask_pd(_mm_or_pd(low, high)) == 0) [[likely]] continue;
    for (int l = g; l < std::min(g + 8, n); ++l) {
      if (v[l] == 0) f(l);
    }
  }
}

}  // namespace

LaneBatch::LaneBatch(bool exponential) {
  std::fill_n(block_.C, BlockLanes, 0.0);  // the logarithm's lanes' exponents, put as 0
  // Defined verdicts in the lanes past the last a kernel of width 1 fills,
  // which Evaluate's groups of 8 look at.
  std::fill_n(block_.Ok, BlockLanes, 1.0);
  std::fill_n(block_.Scale, BlockLanes, 1.0);
  const MathPath path = Active().load(std::memory_order_relaxed);
  if (path == MathPath::CLibrary || !StandardEnvironment()) return;
  const PathKernels k = BatchKernelsOf(path);
  kernel_ = exponential ? k.Exp : k.Ln;
  width_ = k.Width;
  tables_ = &Tables();
}

// Pads the block to whole groups of lanes with an ordinary argument (whose
// results are not used) and runs the kernel.
bool LaneBatch::RunKernel(int n) {
  if (kernel_ == nullptr) return false;
  const int padded = (n + width_ - 1) / width_ * width_;
  for (int l = n; l < padded; ++l) {
    block_.A[l] = 0.75;  // x = A + B for either function
    block_.B[l] = 0;
  }
  kernel_(*tables_, block_, padded);
  return true;
}

// Ln for the lanes the kernel did not round: the arguments it could not
// take, 1, and the rare ones too close to a rounding boundary; without a
// kernel, every lane.
void LnBatch::Evaluate(int n) {
  if (!RunKernel(n)) std::fill_n(block_.Ok, n, 0.0);
  ForEachZero(block_.Ok, n, [this](int l) {
    if (block_.C[l] != 0) {  // kept whole; the lane is made ordinary again
      own_[l] = Ln(args_[l]);
      block_.C[l] = 0;
      return;
    }
    // The argument again, exactly: both parts are normal doubles.
    own_[l] = Ln(static_cast<Extended>(block_.A[l]) + static_cast<Extended>(block_.B[l]));
  });
}

namespace {

// Exp of an argument outside the lanes' range. The step meets many large
// negative ones, whose result is 0: those (normal, with |x| >= 2^14, beyond
// ZeroFrom) are told from the bits and answered as Exp answers them.
Extended ExpOutside(const Extended& x) {
  const ExtendedParts p = PartsOf(x);
  if (p.Negative && p.Exponent >= 0x3FFF + 14 && p.Exponent < 0x7FFF && (p.Significand >> 63) != 0) {
    return UnderflowToZero();
  }
  return Exp(x);
}

}  // namespace

// Exp for the lanes with no scale from the kernel: the arguments it could
// not take, results far from 1 or too close to a rounding boundary; without
// a kernel, every lane (each then an argument kept whole).
void ExpBatch::Evaluate(int n) {
  if (!RunKernel(n)) std::fill_n(block_.Scale, n, 0.0);
  ForEachZero(block_.Scale, n, [this](int l) {
    if (block_.A[l] == 0) {  // an argument the lanes did not take
      own_[l] = ExpOutside(args_[l]);
    } else if (block_.Ok[l] != 0) {
      own_[l] = ExpTraits::Finish(block_, l);
    } else {
      // The argument again, exactly: the lanes' range keeps both parts normal.
      own_[l] = SlowExp(static_cast<Extended>(block_.A[l]) + static_cast<Extended>(block_.B[l]));
    }
  });
}

PathKernels BatchKernelsOf(MathPath path) {
  switch (path) {
    case MathPath::Avx2: return {LnLanesAvx2, ExpLanesAvx2, 8};
    case MathPath::Avx512: return {LnLanesAvx512, ExpLanesAvx512, 8};
    default: return {LnLanesScalar, ExpLanesScalar, 1};
  }
}

// Every processor with a vector path has FMA.
PathKernels SingleKernelsOf(MathPath path) {
  if (path == MathPath::Scalar) return BatchKernelsOf(path);
  return {LnLanesScalarFma, ExpLanesScalarFma, 1};
}

void LnManyWith(const PathKernels& k, const Extended* x, Extended* y, int n) {
  Many<LnTraits>(x, y, n, k.Ln, k.Width);
}

void ExpManyWith(const PathKernels& k, const Extended* x, Extended* y, int n) {
  Many<ExpTraits>(x, y, n, k.Exp, k.Width);
}

void ReduceLn(Extended x, LaneBlock& b, int lane) { LnLane(PartsOf(x), b, lane); }
void ReduceExp(Extended x, LaneBlock& b, int lane) { ExpLane(x, b, lane); }

Extended Ln(Extended x) {
  Extended y;
  OnActivePath<LnTraits>(&x, &y, 1, true);
  return y;
}

Extended Exp(Extended x) {
  Extended y;
  OnActivePath<ExpTraits>(&x, &y, 1, true);
  return y;
}

void LnMany(const Extended* x, Extended* y, int n) { OnActivePath<LnTraits>(x, y, n, false); }
void ExpMany(const Extended* x, Extended* y, int n) { OnActivePath<ExpTraits>(x, y, n, false); }

bool PathSupported(MathPath path) {
  switch (path) {
    case MathPath::Avx2:
      return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    case MathPath::Avx512:
      return __builtin_cpu_supports("avx512f");
    default:
      return true;
  }
}

MathPath BestPath() { return StartUpPath(); }

MathPath ActivePath() { return Active().load(); }

bool SetMathPath(MathPath path) {
  if (!PathSupported(path)) return false;
  Active().store(path);
  return true;
}

const char* PathName(MathPath path) {
  switch (path) {
    case MathPath::Scalar: return "Scalar";
    case MathPath::Avx2: return "Avx2";
    case MathPath::Avx512: return "Avx512";
    case MathPath::CLibrary: return "CLibrary";
  }
  return "?";
}

}  // namespace kelvora::xmath
