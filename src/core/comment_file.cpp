/*
 * Names, reads, splits and writes comment text files. The name comes from a file name with its
 * last four characters, counted as UTF-8 characters, replaced by ".txt". Reading takes at most
 * MaxCommentBytes and turns CR and CRLF into LF. It then drops one final newline, and CommentLines
 * splits the result at LF. Writing ends every line with CRLF and replaces the file atomically.
 */
#include "kelvora/comment_file.h"

#include <algorithm>

#include "kelvora/atomic_file.h"
#include "kelvora/errors.h"
#include "kelvora/input_file.h"
#include "kelvora/io_code.h"

namespace kelvora {

namespace {

// Counted in UTF-8 characters, not bytes, so a multibyte character is never split.
constexpr int DroppedCharacters = 4;

// Continuation bytes have the bit pattern 10xxxxxx.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Bytes of the UTF-8 sequence that lead byte `c` starts.
std::size_t SequenceLength(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (b >= 0xF0) return 4;
  if (b >= 0xE0) return 3;
  if (b >= 0xC0) return 2;
  return 1;
}

// Start of the character that ends at `end` (> 0). A byte that is not part
// of a well-formed sequence counts as a character of its own.
std::size_t PreviousCharacterStart(const std::string& s, std::size_t end) {
  std::size_t start = end - 1;
  while (start > 0 && end - start < 4 && IsContinuationByte(s[start])) --start;
  // Accepted only when the lead byte's length ends exactly at `end`. For example, C3 A9 ("é")
  // gives the C3. A stray A9 alone gives end - 1.
  if (!IsContinuationByte(s[start]) && SequenceLength(s[start]) == end - start) return start;
  return end - 1;
}

std::string NormaliseLineEnds(const std::string& raw) {
  std::string text;
  text.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '\r') {
      text.push_back(raw[i]);
      continue;
    }
    text.push_back('\n');
    // A CRLF pair becomes one LF; a lone CR becomes LF too.
    if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
  }
  return text;
}

}  // namespace

std::string CommentFileName(const std::string& currentFileName) {
  std::size_t end = currentFileName.size();
  for (int k = 0; k < DroppedCharacters; ++k) {
    // A name shorter than four characters keeps all of them, so "ab" gives "ab.txt", while
    // "run.dat" gives "run.txt".
    if (end == 0) return currentFileName + ".txt";
    end = PreviousCharacterStart(currentFileName, end);
  }
  return currentFileName.substr(0, end) + ".txt";
}

std::optional<std::string> ReadCommentFile(const std::string& path) {
  const std::string cannotOpen = "Cannot open file " + path;
  InputFile file(path, InputFile::Access::ReadOnly);
  if (!file.IsOpen()) {
    // Any open failure other than "not a regular file" means there is no comment file. A folder or
    // device at the path is an error.
    if (file.OpenErrorCode() != IoCodeNotRegularFile) return std::nullopt;
    throw KelvoraError(cannotOpen + ": " + IoErrorText(IoCodeNotRegularFile));
  }
  std::string text;
  try {
    text = NormaliseLineEnds(file.ReadAtMost(MaxCommentBytes));
    file.Close();
  } catch (const IoError& e) {
    // Only the too-large case keeps its detail; other read errors report just that the file cannot
    // be opened.
    throw KelvoraError(e.code() == IoCodeTooLarge ? cannotOpen + ": " + e.what() : cannotOpen);
  }
  // Only one newline is dropped, so a file ending in a newline gives no empty last line.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

std::vector<std::string> CommentLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    // find returns npos on the last line; min clamps it to the end. Empty text gives no lines, and
    // "a\n\nb" gives "a", "", "b".
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

void WriteCommentFile(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  WriteFileAtomically(path, text);
}

}  // namespace kelvora
