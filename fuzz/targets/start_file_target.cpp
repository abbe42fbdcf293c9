// The start file as someone may have left it, taken through start-up as far
// as the comment name: the first line is what the reader takes (or a clear
// refusal of an overlong one), the configuration it names is opened without
// waiting, and the comment name is derived from that same line.

#include <optional>
#include <string>

#include "kelvora/comment_file.h"
#include "kelvora/config_file.h"
#include "kelvora/errors.h"
#include "kelvora/io_code.h"
#include "kelvora/start_file.h"
#include "fuzz_support.h"
#include "fuzz_targets.h"

namespace kelvora::fuzz {

namespace {

const std::string LineEnds{'\n', '\r', '\x1a', '\0'};

// The reader's answer: the line, or nothing after the refusal of a first
// line longer than the limit.
std::optional<std::string> FirstLine(const std::string& path, const std::string& content) {
  const std::size_t end = content.find_first_of(LineEnds);
  const bool overlong = end == std::string::npos ? content.size() > MaxStartLineBytes
                                                 : end > MaxStartLineBytes;
  try {
    const std::optional<std::string> line = ReadStartFile(path);
    Require(line.has_value(), "an existing start file was not read");
    Require(!overlong, "a first line over the limit was accepted");
    Require(*line == content.substr(0, end), "the first line is not the text up to its end");
    return line;
  } catch (const IoError& e) {
    Require(overlong && e.code() == IoCodeTooLarge, std::string("unexpected error ") + e.what());
    return std::nullopt;
  }
}

// Start-up's next steps: the configuration is opened (or not) and the
// comment beside it is looked for under a name made from the same line.
void OpenAsStartUpDoes(const std::string& target) {
  const std::string comment = CommentFileName(target);
  Require(comment.find('\0') == std::string::npos, "the comment name holds a NUL");
  Require(comment != target || target.ends_with(".txt"),
          "the comment name is the configuration's own");
  Model m = StartupModel();
  try {
    if (ReadConfigRecord(m, target).outcome == ReadOutcome::Loaded) ReadCommentFile(comment);
  } catch (const KelvoraError&) {
    // An unreadable file named by the line is reported, as start-up does.
  }
}

}  // namespace

int FuzzStartFile(const std::uint8_t* data, std::size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  const std::string path = PutScratchFile("Start.kvs", data, size);
  const std::optional<std::string> line = FirstLine(path, content);
  if (!line) return 0;
  if (!line->empty()) OpenAsStartUpDoes(*line);

  WriteStartFile(path, *line);
  Require(ReadStartFile(path) == line, "the written line does not read back");
  return 0;
}

}  // namespace kelvora::fuzz
