#pragma once
// The names under which the CSV and JSON files hold a configuration's
// numbers, and where each lives in the model.

#include <array>
#include <string>
#include <vector>

#include "kelvora/model.h"
#include "kelvora/param_names.h"

namespace kelvora::cli {

// The time step's name.
constexpr char DtName[] = "dt";

// The six per-taon values: position x, y, z and velocity u, v, w.
struct TaonField {
  const char* name;
  TaonArray<Extended> Model::*values;
};
constexpr std::array<TaonField, 6> TaonFields{{
    {"x", &Model::PosX},
    {"y", &Model::PosY},
    {"z", &Model::PosZ},
    {"u", &Model::VelX},
    {"v", &Model::VelY},
    {"w", &Model::VelZ},
}};

// The name a message gives taon i's field f: "x12", "w3".
std::string TaonFieldName(const TaonField& f, int i);

// Messages for the user a reader collects on the way: values it took from
// an edited decimal.
using Notes = std::vector<std::string>;

}  // namespace kelvora::cli
