// The start file as someone may have left it: its first line is what the
// reader takes, and that line survives being written and read again.

#include <optional>
#include <string>

#include "kelvora/start_file.h"
#include "fuzz_support.h"
#include "fuzz_targets.h"

namespace kelvora::fuzz {

namespace {
const std::string LineEnds{'\n', '\r', '\x1a'};
}

int FuzzStartFile(const std::uint8_t* data, std::size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  const std::string path = PutScratchFile("Start.kvs", data, size);
  const std::optional<std::string> line = ReadStartFile(path);
  Require(line.has_value(), "an existing start file was not read");
  const std::size_t end = content.find_first_of(LineEnds);
  Require(*line == content.substr(0, end), "the first line is not the text up to its end");

  WriteStartFile(path, *line);
  Require(ReadStartFile(path) == line, "the written line does not read back");
  return 0;
}

}  // namespace kelvora::fuzz
