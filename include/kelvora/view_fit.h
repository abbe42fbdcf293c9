#pragma once
// Stable API: kept source-compatible within a major version.
// Fitting a view: the scale and centre that put every present taon inside
// the picture, with a margin, in the view's angles and size (the tool's
// --fit, the Python module's render(fit=True)).

#include <cstdint>

#include "kelvora/model.h"
#include "kelvora/scene_picture.h"

namespace kelvora {

// How far a centre may lie from the picture, for a fitted or a given centre.
constexpr std::int64_t MaxViewCentre = 1 << 24;

enum class FitOutcome {
  Fitted,         // scale and centre set
  NoTaon,         // no present taon with a finite position
  OnePoint,       // every such taon on the same pixel in any zoom
  TooFarOut,      // the taons lie so far from the origin no centre reaches them
};

struct ViewFit {
  FitOutcome outcome = FitOutcome::NoTaon;
  int leftOut = 0;  // present taons without a finite position
};

// Sets view.Scale, view.CenterX and view.CenterY so that the 2 x 2 pixel
// square of each present taon of `m` lies inside the picture; leaves them
// as they were unless the outcome is Fitted.
ViewFit FitView(const Model& m, PictureView& view);

// Why a fit failed, in a few words ("every present taon is at one point");
// empty for Fitted.
const char* WhyNoFit(FitOutcome outcome);

}  // namespace kelvora
