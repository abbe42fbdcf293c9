#pragma once
// Internal API: shared by the program and the tool, may change in any release.
// The comment file beside each configuration: its name and its text.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kelvora {

// The largest comment file read: far more text than the memo is for.
inline constexpr std::size_t MaxCommentBytes = std::size_t{4} << 20;

// The configuration name with its last four characters (UTF-8 code points)
// replaced by ".txt"; a name of fewer than four characters just gets ".txt"
// appended. No dot is looked for.
std::string CommentFileName(const std::string& currentFileName);

// The whole text, its bytes as they are (DecodeText of text_encoding.h
// tells how to show them), with CR LF, CR and LF line ends turned into '\n'
// and one final line end dropped; nullopt when the file cannot be opened
// (missing, a directory). A failed read throws KelvoraError "Cannot open
// file <path>"; a named pipe or device, and a file of more than
// MaxCommentBytes, are refused unread with the reason after that text.
std::optional<std::string> ReadCommentFile(const std::string& path);

// The lines of a comment as the memo counts them: split at '\n', where a
// last empty line (after a final line end, or of an empty text) is no line.
std::vector<std::string> CommentLines(const std::string& text);

// Replaces the file with `lines` (bytes, already encoded), each followed by
// CR LF. Throws IoError.
void WriteCommentFile(const std::string& path, const std::vector<std::string>& lines);

}  // namespace kelvora
