#pragma once
// The fuzzed entry points. Each takes one input as libFuzzer hands it over,
// returns 0, and throws FuzzPropertyBroken when the code under test gives an
// answer that contradicts itself; any other escaping exception, crash or
// sanitizer report is a finding too. The fuzzers call them from
// LLVMFuzzerTestOneInput, and the test suites replay the kept corpora
// through the very same functions.

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace kelvora::fuzz {

class FuzzPropertyBroken : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A configuration file: read, unpack, pack again, show values of it as
// number text and take a step from it with every tenth taon slot.
int FuzzConfigReader(const std::uint8_t* data, std::size_t size);

// Number text typed into a box: read as a real with either separator and as
// an integer; what is read must write and read back to itself.
int FuzzNumberText(const std::uint8_t* data, std::size_t size);

// The start file: its first line, the configuration and comment names
// start-up derives from it, and that line written back and re-read.
int FuzzStartFile(const std::uint8_t* data, std::size_t size);

// kelvora-cli's import of a configuration as CSV or JSON; whatever imports
// must export and import again to the same record.
int FuzzCsvImport(const std::uint8_t* data, std::size_t size);
int FuzzJsonImport(const std::uint8_t* data, std::size_t size);

}  // namespace kelvora::fuzz
