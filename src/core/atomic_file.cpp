#include "kelvora/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <optional>
#include <random>

#include "kelvora/errors.h"

namespace kelvora {

namespace {

WriteFaultHook faultHook = nullptr;

// Sets errno and answers true when a test asked `stage` to fail.
bool FaultInjected(WriteStage stage) {
  if (faultHook == nullptr) return false;
  const int err = faultHook(stage);
  if (err == 0) return false;
  errno = err;
  return true;
}

std::string DirName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path at the end of a chain of symbolic links; the path itself when it
// is not a link or does not exist.
std::string ResolveLinks(const std::string& path) {
  constexpr int MaxLinkHops = 40;
  std::string current = path;
  for (int hop = 0; hop < MaxLinkHops; ++hop) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(current.c_str(), target, sizeof target);
    if (n < 0) ThrowIoErrorFromErrno(errno);
    if (static_cast<std::size_t>(n) == sizeof target) ThrowIoErrorFromErrno(ENAMETOOLONG);
    const std::string link(target, static_cast<std::size_t>(n));
    current = link.front() == '/' ? link : DirName(current) + "/" + link;
  }
  ThrowIoErrorFromErrno(ELOOP);
}

// Permission bits the new file should get: those of the file it replaces,
// or none when there is no such file (the creation mode then applies).
std::optional<mode_t> ExistingMode(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return std::nullopt;
    ThrowIoErrorFromErrno(errno);
  }
  // Renaming over a device or a pipe would replace the node, not write to it.
  if (!S_ISREG(st.st_mode)) throw IoError(IoCodeFromErrno(EISDIR));
  return st.st_mode & 07777;
}

// Best effort: the rename itself is durable only once its folder is synced.
void SyncFolder(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A uniquely named file beside the target, removed again unless it has been
// renamed over the target.
class TempFile {
 public:
  explicit TempFile(const std::string& target) : dir_(DirName(target)) {
    // Long names are cut so that the temporary name stays within NAME_MAX.
    const std::string stem = dir_ + "/." + BaseName(target).substr(0, 200) + ".";
    std::random_device seed;
    std::mt19937 rng(seed());
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      if (FaultInjected(WriteStage::CreateTemp)) Fail();
      path_ = stem + RandomSuffix(rng);
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ < 0 && errno != EEXIST) Fail();
    }
    if (fd_ < 0) Fail();
    created_ = true;
  }

  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (created_ && !renamed_) ::unlink(path_.c_str());
  }

  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  void KeepMode(std::optional<mode_t> mode) {
    if (mode && ::fchmod(fd_, *mode) != 0) Fail();
  }

  void WriteAll(std::string_view bytes) {
    if (FaultInjected(WriteStage::Write)) Fail();
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) Fail();
      // A write that takes nothing will never finish the file.
      if (n == 0) ThrowIoErrorFromErrno(ENOSPC);
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  void SyncAndClose() {
    if (FaultInjected(WriteStage::Sync) || ::fsync(fd_) != 0) Fail();
    const int fd = fd_;
    fd_ = -1;
    const bool injected = FaultInjected(WriteStage::Close);
    const int err = errno;
    if (::close(fd) != 0 && errno != EINTR) Fail();
    if (injected) ThrowIoErrorFromErrno(err);
  }

  void RenameOnto(const std::string& target) {
    if (FaultInjected(WriteStage::Rename) || ::rename(path_.c_str(), target.c_str()) != 0) Fail();
    renamed_ = true;
    SyncFolder(dir_);
  }

 private:
  static std::string RandomSuffix(std::mt19937& rng) {
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
    std::string s(6, ' ');
    for (char& c : s) c = Letters[pick(rng)];
    return s;
  }

  [[noreturn]] static void Fail() { ThrowIoErrorFromErrno(errno); }

  std::string dir_;
  std::string path_;
  int fd_ = -1;
  bool created_ = false;
  bool renamed_ = false;
};

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  const std::string target = ResolveLinks(path);
  const std::optional<mode_t> mode = ExistingMode(target);
  TempFile temp(target);
  temp.KeepMode(mode);
  temp.WriteAll(bytes);
  temp.SyncAndClose();
  temp.RenameOnto(target);
}

void SetWriteFaultHook(WriteFaultHook hook) { faultHook = hook; }

}  // namespace kelvora
