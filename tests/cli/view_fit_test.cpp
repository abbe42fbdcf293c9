// --fit: every present taon inside the picture, in whatever angles, size
// and spread, drawn as the picture draws it; and the cases no zoom fits.

#include "kelvora/view_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>

#include "common/model_fixtures.h"
#include "kelvora/view.h"

namespace kelvora::cli {
namespace {

using kelvora::testing::EmptyModel;
using kelvora::testing::PlaceTaon;

// Where the picture puts the top-left pixel of each present taon's square:
// the same rotation and projection as the drawing.
struct Pixels {
  int minX = std::numeric_limits<int>::max(), maxX = std::numeric_limits<int>::min();
  int minY = std::numeric_limits<int>::max(), maxY = std::numeric_limits<int>::min();
};

Pixels Projected(const Model& m, const PictureView& p) {
  ViewState v;
  v.Theta = p.Theta;
  v.Phi = p.Phi;
  v.Psi = p.Psi;
  v.ViewScale = p.Scale;
  v.CenterX = p.CenterX.value();
  v.CenterY = p.CenterY.value();
  BuildViewMatrix(v);
  Pixels px;
  for (int i = 1; i <= m.TaonCount; ++i) {
    if (!m.TaonPresent[i]) continue;
    const ScreenPoint s = ProjectPoint(v, RotatePoint(v, m.SceneX[i], m.SceneY[i], m.SceneZ[i]));
    px.minX = std::min(px.minX, int(s.X));
    px.maxX = std::max(px.maxX, int(s.X));
    px.minY = std::min(px.minY, int(s.Y));
    px.maxY = std::max(px.maxY, int(s.Y));
  }
  return px;
}

// A cloud of `count` taons spread over `box` around (shift, shift, shift),
// from a fixed sequence.
Model Cloud(int count, Extended box, Extended shift = 0) {
  Model m = EmptyModel();
  unsigned state = 12345;
  auto next = [&] {
    state = state * 1103515245u + 12345u;
    return (static_cast<Extended>((state >> 8) % 10000) / 10000 - 0.5L) * box + shift;
  };
  for (int i = 1; i <= count; ++i) {
    const Extended x = next(), y = next(), z = next();
    PlaceTaon(m, 1 + (i - 1) * 100 / count, x, y, z);
  }
  return m;
}

Model Line(Extended dx, Extended dz) {
  Model m = EmptyModel();
  for (int i = 0; i < 5; ++i) PlaceTaon(m, 10 + i, dx * i, 0.25L, dz * i);
  return m;
}

struct FitCase {
  const char* name;
  std::function<Model()> model;
  PictureView view;  // angles and size; --fit sets the rest
};

PictureView Sized(int width, int height, Extended theta = 0, Extended phi = 0, Extended psi = 0) {
  PictureView v;
  v.Width = width;
  v.Height = height;
  v.Theta = theta;
  v.Phi = phi;
  v.Psi = psi;
  return v;
}

const FitCase FitCases[] = {
    {"WideCloudInTheDefaultPicture", [] { return Cloud(60, 8); }, PictureView{}},
    {"SmallCloud", [] { return Cloud(100, 0.01L); }, PictureView{}},
    {"CloudFarFromTheOrigin", [] { return Cloud(30, 2, 1000); }, PictureView{}},
    {"TurnedCloud", [] { return Cloud(80, 5); }, Sized(596, 195, 0.7L, -1.1L, 2.3L)},
    {"TallPicture", [] { return Cloud(50, 3); }, Sized(40, 900)},
    {"TinyPicture", [] { return Cloud(50, 3); }, Sized(4, 4)},
    {"SquarePicture", [] { return Cloud(100, 1e6L); }, Sized(640, 640)},
    {"LineAcross", [] { return Line(1, 0); }, PictureView{}},
    {"LineDown", [] { return Line(0, 1); }, PictureView{}},
    {"TwoTaons", [] { Model m = EmptyModel(); PlaceTaon(m, 1, -3, 0, 1); PlaceTaon(m, 100, 4, 9, -2); return m; },
     Sized(101, 67)},
};

class FitsEveryTaon : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitsEveryTaon, InsideThePictureAndFillingIt) {
  const Model m = GetParam().model();
  PictureView view = GetParam().view;
  const ViewFit fit = FitView(m, view);
  ASSERT_EQ(fit.outcome, FitOutcome::Fitted);
  EXPECT_EQ(fit.leftOut, 0);
  ASSERT_TRUE(view.CenterX && view.CenterY);
  const Pixels px = Projected(m, view);
  // The square of a taon covers its pixel and the next one each way.
  EXPECT_GE(px.minX, 0);
  EXPECT_LE(px.maxX + 1, view.Width - 1);
  EXPECT_GE(px.minY, 0);
  EXPECT_LE(px.maxY + 1, view.Height - 1);
  // Not merely inside: the spread fills one side but for the margins, so a
  // zoom that shrinks everything to a dot would fail.
  const double across = double(px.maxX - px.minX) / (view.Width - 3 - 2 * (view.Width / 20));
  const double down = double(px.maxY - px.minY) / (view.Height - 3 - 2 * (view.Height / 20));
  EXPECT_GE(std::max(across, down), view.Width < 10 ? 0.0 : 0.9) << across << " " << down;
  EXPECT_LE(std::max(across, down), 1.0) << across << " " << down;
}

INSTANTIATE_TEST_SUITE_P(Cases, FitsEveryTaon, ::testing::ValuesIn(FitCases),
                         [](const auto& p) { return std::string(p.param.name); });

struct NoFitCase {
  const char* name;
  std::function<Model()> model;
  FitOutcome outcome;
};

const NoFitCase NoFitCases[] = {
    {"NoTaonPresent", [] { return EmptyModel(); }, FitOutcome::NoTaon},
    {"OneTaon", [] { Model m = EmptyModel(); PlaceTaon(m, 7, 1, 2, 3); return m; }, FitOutcome::OnePoint},
    {"AllAtOnePoint",
     [] {
       Model m = EmptyModel();
       for (int i : {1, 60, 90}) PlaceTaon(m, i, -0.5L, 4, 0.125L);
       return m;
     },
     FitOutcome::OnePoint},
    // Differing only in depth: one pixel in this view, at any zoom.
    {"OnlyInDepth",
     [] {
       Model m = EmptyModel();
       PlaceTaon(m, 1, 1, 0, 1);
       PlaceTaon(m, 2, 1, 5, 1);
       return m;
     },
     FitOutcome::OnePoint},
    // A pixel apart a billion units out: no picture centre reaches them.
    {"TooFarOut",
     [] {
       Model m = EmptyModel();
       PlaceTaon(m, 1, 1e9L, 0, 0);
       PlaceTaon(m, 2, 1e9L + 1, 0, 0.5L);
       return m;
     },
     FitOutcome::TooFarOut},
    {"OnlyInfinitePositions",
     [] {
       Model m = EmptyModel();
       PlaceTaon(m, 1, std::numeric_limits<Extended>::infinity(), 0, 0);
       return m;
     },
     FitOutcome::NoTaon},
};

class NoFit : public ::testing::TestWithParam<NoFitCase> {};

TEST_P(NoFit, LeavesScaleAndCentreAsTheyWere) {
  // A turn about the second axis keeps the depth the depth.
  PictureView view = Sized(300, 100, 0, 0, 0.25L);
  const ViewFit fit = FitView(GetParam().model(), view);
  EXPECT_EQ(fit.outcome, GetParam().outcome);
  EXPECT_EQ(view.Scale, DefaultViewScale);
  EXPECT_FALSE(view.CenterX.has_value());
  EXPECT_FALSE(view.CenterY.has_value());
  EXPECT_EQ(view.Psi, 0.25L);
  EXPECT_EQ(view.Width, 300);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoFit, ::testing::ValuesIn(NoFitCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A taon without a finite position cannot be placed; the others are fitted
// and the caller learns how many were left out.
TEST(FitView, LeavesOutTaonsWithoutAFinitePosition) {
  Model m = Cloud(20, 4);
  PlaceTaon(m, 99, std::numeric_limits<Extended>::quiet_NaN(), 0, 0);
  PlaceTaon(m, 100, 0, 0, -std::numeric_limits<Extended>::infinity());
  PictureView view;
  const ViewFit fit = FitView(m, view);
  EXPECT_EQ(fit.outcome, FitOutcome::Fitted);
  EXPECT_EQ(fit.leftOut, 2);
  m.TaonPresent[99] = m.TaonPresent[100] = 0;
  const Pixels px = Projected(m, view);
  EXPECT_GE(px.minX, 0);
  EXPECT_LE(px.maxX + 1, view.Width - 1);
}

}  // namespace
}  // namespace kelvora::cli
