#pragma once
// A sweep plan: one start, one way to run it, and axes of settings whose
// every combination is one task. Read from a TOML file whose reals are
// strings holding their decimal text, so that each is read exactly as the
// command line reads it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/run/run_session.h"

namespace kelvora::cli {

// A setting as the command line writes it: "A1" and "0.25".
struct PlanSetting {
  std::string name;
  std::string value;
};

// A random start's numbers; the seed may also come from an axis.
struct RandomStartPlan {
  std::optional<std::int64_t> seed;  // required unless an axis gives it
  std::optional<std::int64_t> present;
  std::optional<std::string> box;
  std::optional<std::string> speed;
};

struct SweepStart {
  enum Kind { File, Square, Random } kind = Square;
  std::string file;  // Kind File: the path, made relative to the plan's folder
  RandomStartPlan random;
};

// One axis: the names it gives its values to (one, or several tied
// together: each task gives all of them the same value) and its values, as
// text ("true" and "false" for a flag).
struct SweepAxis {
  std::vector<std::string> names;
  std::vector<std::string> values;
};

struct SweepPlan {
  std::string path;    // the plan file as given
  std::string folder;  // where the task folders go: PLAN without .toml, plus .d
  SweepStart start;
  std::int64_t steps = 0;
  bool cool = false;
  bool fv = true;
  std::int64_t checkpointEvery = DefaultCheckpointEvery;
  std::int64_t logEvery = DefaultLogEvery;
  std::vector<PlanSetting> fixed;  // the [set] table, in the order of the file
  std::vector<SweepAxis> axes;
};

// Reads and checks the plan at `path`. Throws FileError when it cannot be
// read and DataError (line and key, path filled in) when it is wrong.
SweepPlan ReadSweepPlan(const std::string& path);

// The same for plan text already read; `path` names it in messages and
// places relative start files.
SweepPlan ParseSweepPlan(const std::string& text, const std::string& path);


}  // namespace kelvora::cli
