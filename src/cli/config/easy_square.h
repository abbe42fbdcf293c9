#pragma once
// The easy square: four taons at rest at the corners of a square, dt 0.001.

#include "kelvora/model.h"

namespace kelvora::cli {

Model EasySquareModel();

}  // namespace kelvora::cli
