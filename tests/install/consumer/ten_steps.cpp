// Reads a configuration, runs ten steps as `kelvora-cli run IN OUT --steps 10`
// does (the FV rules on, no cooling) and writes the result: a program built
// against the installed core alone.
#include <kelvora/config_file.h>
#include <kelvora/config_record.h>
#include <kelvora/errors.h>
#include <kelvora/model_step.h>

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ten_steps IN.kvl OUT.kvl\n");
    return 2;
  }
  try {
    kelvora::Model m = kelvora::StartupModel();
    const auto read = kelvora::ReadConfigRecord(m, argv[1], kelvora::InputFile::Access::ReadOnly);
    if (read.outcome != kelvora::ReadOutcome::Loaded) throw kelvora::IoError(read.openErrorCode);
    kelvora::UnpackConfigRecord(m);
    for (int step = 0; step < 10; ++step) kelvora::RunModelStep(m, kelvora::StepOptions{});
    kelvora::WriteConfigRecord(m, argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ten_steps: %s\n", e.what());
    return 1;
  }
  return 0;
}
