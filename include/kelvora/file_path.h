#pragma once
// Internal API: shared by the program and the tool, may change in any release.
// Splitting a path into its folder and its file name, and telling whether
// two paths name the same file. Paths are byte strings with '/' between
// their parts, as the system takes them.

#include <string>

namespace kelvora {

// The folder part of `path`: everything before its last '/'; "." for a bare
// name and "/" for a name directly in the root folder.
std::string FolderOf(const std::string& path);

// The part of `path` after its last '/'; the whole path when it has none.
std::string FileNameOf(const std::string& path);

// The extension of the file name, without its dot: the text after the last
// '.' of FileNameOf(path); empty when the name has no dot.
std::string ExtensionOf(const std::string& path);

// `name` inside `folder`.
std::string JoinPath(const std::string& folder, const std::string& name);

// The path at the end of a chain of symbolic links: the path itself when it
// is not a link, or the missing file a dangling link names. Throws IoError
// for a loop of links (ELOOP) and a link target that does not fit a path.
std::string ResolveLinks(const std::string& path);

// True when `a` and `b` are the same existing file (same device and inode),
// also through symbolic links and hard links; false when either does not
// exist.
bool SameFile(const std::string& a, const std::string& b);

// True when replacing the file at `a` would replace what `b` names: they are
// the same file, or neither exists yet and both lead (through links) to the
// same name in the same folder. A path whose links cannot be followed names
// no place.
bool SamePlace(const std::string& a, const std::string& b);

}  // namespace kelvora
