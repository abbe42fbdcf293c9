/*
 * Splits and joins slash-separated paths and decides whether two paths name the same file.
 * FolderOf, FileNameOf and ExtensionOf cut at the last slash or dot. ResolveLinks follows symbolic
 * links with lstat and readlink. SamePlace combines these with the device-and-inode test of
 * SameFile, so it can also match a path whose file does not exist yet, by its name and its
 * resolved folder.
 */
#include "kelvora/file_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "kelvora/errors.h"
#include "kelvora/io_code.h"

namespace kelvora {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // A path with no slash gives the current folder, and a slash only at the front, as in "/x",
  // gives the root; "a/b/c" gives "a/b".
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtensionOf(const std::string& path) {
  const std::string name = FileNameOf(path);
  const std::size_t dot = name.rfind('.');
  // Only the file name is searched, so "a.d/file" has no extension, while "x.tar.gz" gives "gz".
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string ResolveLinks(const std::string& path) {
  // The kernel's own limit on links followed while opening one path.
  constexpr int MaxLinkHops = 40;
  std::string current = path;
  for (int hop = 0; hop < MaxLinkHops; ++hop) {
    struct stat st {};
    // A path lstat cannot read, such as one that does not exist, ends the walk and is returned as
    // reached.
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(current.c_str(), target, sizeof target);
    if (n < 0) ThrowIoErrorFromErrno(errno);
    // A full buffer may hold a cut-off target, so it is refused.
    if (static_cast<std::size_t>(n) == sizeof target) ThrowIoErrorFromErrno(ENAMETOOLONG);
    const std::string link(target, static_cast<std::size_t>(n));
    // A relative target is taken from the folder of the link itself.
    current = link.front() == '/' ? link : JoinPath(FolderOf(current), link);
  }
  ThrowIoErrorFromErrno(ELOOP);
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool SamePlace(const std::string& a, const std::string& b) {
  if (SameFile(a, b)) return true;
  try {
    const std::string ra = ResolveLinks(a);
    const std::string rb = ResolveLinks(b);
    // Neither file needs to exist: equal names in the same folder are enough.
    return FileNameOf(ra) == FileNameOf(rb) && SameFile(FolderOf(ra), FolderOf(rb));
  } catch (const IoError&) {
    return false;
  }
}

}  // namespace kelvora
