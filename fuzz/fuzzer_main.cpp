// The libFuzzer entry of one fuzzer; KELVORA_FUZZ_ENTRY names the target
// function of fuzz_targets.h it drives.

#include "targets/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kelvora::fuzz::KELVORA_FUZZ_ENTRY(data, size);
}
