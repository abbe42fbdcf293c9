#pragma once
// The comment file beside each configuration: its name and its text.

#include <optional>
#include <string>
#include <vector>

namespace kelvora {

// The configuration name with its last four characters (UTF-8 code points)
// replaced by ".txt"; a name of fewer than four characters just gets ".txt"
// appended. No dot is looked for.
std::string CommentFileName(const std::string& currentFileName);

// The whole text with CR LF, CR and LF line ends turned into '\n' and one
// final line end dropped; nullopt when the file cannot be opened (missing,
// a directory). A failed read throws KelvoraError "Cannot open file <path>".
std::optional<std::string> ReadCommentFile(const std::string& path);

// Replaces the file with `lines`, each followed by CR LF. Throws IoError.
void WriteCommentFile(const std::string& path, const std::vector<std::string>& lines);

}  // namespace kelvora
