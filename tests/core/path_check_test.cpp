#include "core/math/path_check.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdio>
#include <string>
#include <vector>

#include "core/fpu_guard.h"
#include "core/math/lane_block.h"

namespace kelvora::xmath {
namespace {

// Stand-ins for a vector path: the scalar kernels run over 8 lanes at a time
// (so the padding of short blocks is exercised), honest or with their results
// moved by a relative 2^-40, which changes the rounded result.
void HonestLn(const MathTables& t, LaneBlock& b, int n) { LnLanesScalar(t, b, n); }
void HonestExp(const MathTables& t, LaneBlock& b, int n) { ExpLanesScalar(t, b, n); }

void Spoil(LaneBlock& b, int n) {
  for (int l = 0; l < n; ++l) b.Hi[l] *= 1 + 0x1p-40;
}
void WrongLn(const MathTables& t, LaneBlock& b, int n) {
  LnLanesScalar(t, b, n);
  Spoil(b, n);
}
void WrongExp(const MathTables& t, LaneBlock& b, int n) {
  ExpLanesScalar(t, b, n);
  Spoil(b, n);
}
// Wrong only in the last lane of a block: a difference on one argument
// alone must be seen too.
void WrongLastLaneExp(const MathTables& t, LaneBlock& b, int n) {
  ExpLanesScalar(t, b, n);
  b.Hi[n - 1] *= 1 + 0x1p-40;
}

const PathKernels Honest{HonestLn, HonestExp, 8};
const PathKernels Scalar = BatchKernelsOf(MathPath::Scalar);

struct ChoiceCase {
  const char* name;
  PathKernels widestBatch, widestSingle, nextBatch;
  MathPath expected;
  std::vector<std::string> notes;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

const std::string RefusedAvx512 =
    "kelvora: the Avx512 evaluation of ln and exp differs from the scalar one on this "
    "processor; using ";

const ChoiceCase ChoiceCases[] = {
    {"AllHonest", Honest, Scalar, Honest, MathPath::Avx512, {}},
    {"WidestLnWrong", {WrongLn, HonestExp, 8}, Scalar, Honest, MathPath::Avx2,
     {RefusedAvx512 + "Avx2 instead"}},
    {"WidestExpWrong", {HonestLn, WrongExp, 8}, Scalar, Honest, MathPath::Avx2,
     {RefusedAvx512 + "Avx2 instead"}},
    {"WidestWrongInOneLane", {HonestLn, WrongLastLaneExp, 8}, Scalar, Honest, MathPath::Avx2,
     {RefusedAvx512 + "Avx2 instead"}},
    {"WidestSingleCallsWrong", Honest, {WrongLn, HonestExp, 1}, Honest, MathPath::Avx2,
     {RefusedAvx512 + "Avx2 instead"}},
    {"BothWrong", {HonestLn, WrongExp, 8}, Scalar, {WrongLn, HonestExp, 8}, MathPath::Scalar,
     {RefusedAvx512 + "Scalar instead",
      "kelvora: the Avx2 evaluation of ln and exp differs from the scalar one on this "
      "processor; using Scalar instead"}},
};

std::vector<std::string> LinesOf(std::FILE* f) {
  std::rewind(f);
  std::vector<std::string> lines;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, f) != nullptr) {
    std::string line = buffer;
    EXPECT_EQ(line.back(), '\n');
    line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

class PathChoice : public ::testing::TestWithParam<ChoiceCase> {};

// A path whose results differ from the scalar path's in any way is passed
// over for the next, and each one passed over is named once.
TEST_P(PathChoice, TakesTheWidestPathThatAgrees) {
  const ChoiceCase& c = GetParam();
  const PathCandidate candidates[] = {{MathPath::Avx512, c.widestBatch, c.widestSingle},
                                      {MathPath::Avx2, c.nextBatch, Scalar}};
  std::FILE* note = std::tmpfile();
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(FirstAgreeingPath(candidates, Scalar, note), c.expected);
  EXPECT_EQ(LinesOf(note), c.notes);
  std::fclose(note);
}

INSTANTIATE_TEST_SUITE_P(Kernels, PathChoice, ::testing::ValuesIn(ChoiceCases),
                         [](const ::testing::TestParamInfo<ChoiceCase>& p) { return p.param.name; });

TEST(PathCheck, TellsAWrongKernelFromAnHonestOne) {
  EXPECT_TRUE(SameResultsOnCheckTable(Honest, Scalar));
  EXPECT_FALSE(SameResultsOnCheckTable({WrongLn, HonestExp, 8}, Scalar));
  EXPECT_FALSE(SameResultsOnCheckTable({HonestLn, WrongLastLaneExp, 8}, Scalar));
}

// Every path this processor supports is honest, so the start-up choice is
// the widest of them; on a processor where one is not, this fails and the
// note on standard error names it.
TEST(PathCheck, StartUpTakesTheWidestSupportedPath) {
  MathPath widest = MathPath::Scalar;
  if (PathSupported(MathPath::Avx2)) widest = MathPath::Avx2;
  if (PathSupported(MathPath::Avx512)) widest = MathPath::Avx512;
  EXPECT_EQ(BestPath(), widest);
}

// The check may be the first thing a step's evaluation does: it must leave
// the step's raised flags and rounding mode exactly as they were.
TEST(PathCheck, LeavesTheCallersFlagsAndModes) {
  fpu::ClearFaults();
  const volatile Extended zero = 0;
  const volatile Extended one = 1;
  const Extended inf = one / zero;  // raises division by zero
  ASSERT_GT(inf, 1);
  const unsigned before = fpu::StatusWord() & fpu::FaultBits;
  ASSERT_NE(before, 0u);
  ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
  const MathPath chosen = CheckedBestPath();
  EXPECT_EQ(std::fegetround(), FE_UPWARD);
  std::fesetround(FE_TONEAREST);
  EXPECT_EQ(fpu::StatusWord() & fpu::FaultBits, before);
  EXPECT_EQ(chosen, BestPath());
  fpu::ClearFaults();
}

}  // namespace
}  // namespace kelvora::xmath
