// A configuration file from anywhere: any bytes at all must load, show and
// run without a crash; a run may only end with an arithmetic error.

#include <algorithm>
#include <cstring>

#include "kelvora/config_file.h"
#include "kelvora/config_record.h"
#include "kelvora/errors.h"
#include "kelvora/model_step.h"
#include "kelvora/number_text.h"
#include "fuzz_support.h"
#include "fuzz_targets.h"

namespace kelvora::fuzz {

namespace {

// One step reaches every path of the step from the loaded values.
constexpr int StepsPerInput = 1;
constexpr std::uint8_t Filler = 0xA5;

bool IsUnusedByte(std::size_t offset) {
  using namespace record_layout;
  return (offset >= UnusedAfterParamsOffset &&
          offset < UnusedAfterParamsOffset + UnusedAfterParamsSize) ||
         offset >= UnusedTailOffset;
}

// Packing the unpacked model must give the file's bytes back, and must not
// touch the two unused stretches of the buffer.
void CheckPackRestoresTheRecord(Model& m, const ConfigRecordBuffer& read) {
  m.ConfigRecord.fill(Filler);
  PackConfigRecord(m);
  for (std::size_t k = 0; k < read.size(); ++k) {
    const std::uint8_t expected = IsUnusedByte(k) ? Filler : read[k];
    // The message is built only for a difference: this loop runs per byte.
    if (m.ConfigRecord[k] != expected) Require(false, "pack differs at byte " + std::to_string(k));
  }
}

// Whatever a field holds, the listing and the panel can show it, and what
// they show reads back as a number that shows the same.
void CheckValueShows(const Extended& v) {
  for (const char sep : {'.', ','}) {
    const std::string text = FormatNumber(v, sep);
    Require(FormatNumber(ParseFloat(text, sep), sep) == text, "'" + text + "' does not read back");
  }
}

// Dt, one parameter and the six values of one taon slot, both picked by the
// input. Writing and reading a value of extreme exponent is big-number
// arithmetic: all 2,200 values of a record would hold the fuzzer to a few
// dozen inputs a second, while a few per input still meet every kind of
// value a record can hold.
void CheckShownValues(const Model& m, int param, int slot) {
  CheckValueShows(m.Dt);
  CheckValueShows(m.GroupParams[param]);
  for (const auto* a : {&m.PosX, &m.PosY, &m.PosZ, &m.VelX, &m.VelY, &m.VelZ}) {
    CheckValueShows((*a)[slot]);
  }
}

// The step runs on a smaller model: only every tenth slot from `slot` on
// keeps its presence byte. Ten slots still cover all three groups and every
// path of a pair, at a fiftieth of the pairs, which keeps the fuzzer above a
// thousand inputs a second.
void KeepEveryTenthSlot(Model& m, int slot) {
  for (int i = 1; i <= MaxTaons; ++i) {
    if ((i - slot) % 10 != 0) m.TaonPresent[i] = 0;
  }
}

void RunAFewSteps(Model& m, bool cool) {
  StepOptions options;
  options.Cool = cool;
  options.Threads = 1;
  try {
    for (int step = 0; step < StepsPerInput; ++step) RunModelStep(m, options);
  } catch (const ArithmeticError&) {
    // Where the values lead to a fault, the run ends with its error.
  }
}

}  // namespace

int FuzzConfigReader(const std::uint8_t* data, std::size_t size) {
  const std::string path = PutScratchFile("fuzzed.kvl", data, size);
  Model m = StartupModel();
  try {
    if (ReadConfigRecord(m, path).outcome != ReadOutcome::Loaded) return 0;
  } catch (const IoError& e) {
    Require(size < ConfigRecordSize && e.code() == 100, std::string("unexpected read error ") + e.what());
    return 0;
  }
  Require(size >= ConfigRecordSize && std::equal(m.ConfigRecord.begin(), m.ConfigRecord.end(), data),
          "the record is not the file's first bytes");
  const ConfigRecordBuffer read = m.ConfigRecord;
  UnpackConfigRecord(m);
  CheckPackRestoresTheRecord(m, read);
  const int slot = read[record_layout::UnusedTailOffset + 1] % MaxTaons + 1;
  const int param = read[record_layout::UnusedTailOffset + 2] % ParamCount;
  CheckShownValues(m, param, slot);
  KeepEveryTenthSlot(m, slot);
  RunAFewSteps(m, (read[record_layout::UnusedTailOffset] & 1) != 0);
  CheckShownValues(m, param, slot);
  return 0;
}

}  // namespace kelvora::fuzz
