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

// One step reaches every path of the step from the loaded values and keeps
// the fuzzer above a thousand inputs a second.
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
    Require(m.ConfigRecord[k] == expected, "pack differs at byte " + std::to_string(k));
  }
}

// Whatever a field holds, the listing and the panel can show it, and what
// they show reads back as a number that shows the same.
void CheckEveryValueShows(const Model& m) {
  ForEachValue(m, [](const Extended& v) {
    for (const char sep : {'.', ','}) {
      const std::string text = FormatNumber(v, sep);
      Require(FormatNumber(ParseFloat(text, sep), sep) == text, "'" + text + "' does not read back");
    }
  });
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
  CheckEveryValueShows(m);
  RunAFewSteps(m, (read[record_layout::UnusedTailOffset] & 1) != 0);
  CheckEveryValueShows(m);
  return 0;
}

}  // namespace kelvora::fuzz
