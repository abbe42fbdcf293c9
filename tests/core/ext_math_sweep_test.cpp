// Ten million arguments per function against MPFR, on every path this
// processor supports: the model's ranges and the hard places, no misrounded
// result allowed. A long run, labelled `integration`.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/fpu_guard.h"
#include "core/math/ext_math.h"
#include "core/mpfr_reference.h"

namespace kelvora::xmath {
namespace {

using testing::ArgumentSet;
using testing::SameBits;

// The number of arguments to check for each function, split evenly across its argument sets.
constexpr long PerFunction = 10'000'000;
// The number of arguments drawn and evaluated per batch; each set's count is rounded up to whole
// chunks.
constexpr int Chunk = 4096;

// One function under test: the argument sets it draws from, its MPFR reference, and its batch
// entry point.
struct Sweep {
  const char* name;
  const std::vector<ArgumentSet>& (*sets)();
  Extended (*reference)(Extended);
  void (*many)(const Extended*, Extended*, int);
};

void PrintTo(const Sweep& s, std::ostream* os) { *os << s.name; }

class TenMillion : public ::testing::TestWithParam<Sweep> {};

// Each chunk is evaluated once by MPFR and then on every supported path, so all paths see the same
// inputs. Every misrounding is counted, but only the first ten are reported.
TEST_P(TenMillion, AllCorrectlyRoundedOnEveryPath) {
  const Sweep& sweep = GetParam();
  std::vector<MathPath> paths;
  for (MathPath p : {MathPath::Scalar, MathPath::Avx2, MathPath::Avx512}) {
    if (PathSupported(p)) paths.push_back(p);
  }
  const std::vector<ArgumentSet>& sets = sweep.sets();
  // Adding 1 after the division makes the sets together reach at least PerFunction, and rounding
  // up to whole chunks only adds more; the final count check relies on this.
  const long perSet = PerFunction / static_cast<long>(sets.size()) + 1;
  std::vector<Extended> x(Chunk), expected(Chunk), y(Chunk);
  long checked = 0, wrong = 0;
  for (const ArgumentSet& set : sets) {
    // Seeding from the set's name means each set draws the same arguments on every path and on
    // every run of the same build.
    std::mt19937_64 random(std::hash<std::string>{}(set.Name) ^ 0x5eed);
    for (long done = 0; done < perSet; done += Chunk) {
      for (int i = 0; i < Chunk; ++i) {
        x[i] = set.Draw(random);
        expected[i] = sweep.reference(x[i]);
      }
      for (MathPath p : paths) {
        SetMathPath(p);
        sweep.many(x.data(), y.data(), Chunk);
        for (int i = 0; i < Chunk; ++i) {
          if (SameBits(y[i], expected[i])) continue;
          if (++wrong <= 10) {
            ADD_FAILURE() << std::hexfloat << set.Name << " on " << PathName(p) << ": argument "
                          << x[i] << ", expected " << expected[i] << ", got " << y[i];
          }
        }
      }
      checked += Chunk;
    }
  }
  // The sweep leaves the last path active and may leave fault flags raised, so both are reset for
  // the tests that follow.
  SetMathPath(BestPath());
  fpu::ClearFaults();
  std::printf("%s: %ld arguments on %zu path(s), %ld misrounded\n", sweep.name, checked,
              paths.size(), wrong);
  EXPECT_GE(checked, PerFunction);
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(
    AgainstMpfr, TenMillion,
    ::testing::Values(Sweep{"Ln", testing::LnArguments, testing::MpfrLn, LnMany},
                      Sweep{"Exp", testing::ExpArguments, testing::MpfrExp, ExpMany}),
    [](const ::testing::TestParamInfo<Sweep>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace kelvora::xmath
