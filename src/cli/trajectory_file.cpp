/*
 * Writes a trajectory into a hidden temporary file beside its target, then replaces the target
 * with it by rename. The constructor creates the file, Append adds text, and Commit flushes, syncs
 * and renames; without a Commit the destructor removes the temporary file.
 */
#include "cli/trajectory_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "kelvora/io_code.h"

namespace kelvora::cli {

namespace {

std::string TempPathFor(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  // Long names are cut so that the temporary name stays within NAME_MAX.
  return dir + "." + base.substr(0, 200) + ".XXXXXX";
}

// The mode a newly created file gets: what the process's umask allows.
mode_t CreationMode() {
  // The umask can only be read by setting it, so it is set to 0 and put back at once.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // mkstemp creates the file with mode 0600; this gives it the mode an ordinary creation would,
  // e.g. 0644 under umask 022.
  return 0666 & ~mask;
}

}  // namespace

TrajectoryFile::TrajectoryFile(const std::string& target)
    : target_(target), tempPath_(TempPathFor(target)) {
  const int fd = ::mkstemp(tempPath_.data());
  if (fd < 0) ThrowIoErrorFromErrno(errno);
  // On failure the descriptor is closed and the temporary file removed before the saved errno is
  // thrown.
  if (::fchmod(fd, CreationMode()) != 0 || (file_ = ::fdopen(fd, "w")) == nullptr) {
    const int err = errno;
    ::close(fd);
    ::unlink(tempPath_.c_str());
    ThrowIoErrorFromErrno(err);
  }
}

TrajectoryFile::~TrajectoryFile() {
  if (file_ != nullptr) std::fclose(file_);
  if (!committed_) ::unlink(tempPath_.c_str());
}

void TrajectoryFile::Append(const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
    ThrowIoErrorFromErrno(errno);
  }
}

void TrajectoryFile::Commit() {
  // The data reaches the disk before the target's name points to it.
  if (std::fflush(file_) != 0 || ::fsync(::fileno(file_)) != 0) ThrowIoErrorFromErrno(errno);
  std::FILE* f = file_;
  // Cleared before fclose so that the destructor never closes the stream twice, even when fclose
  // fails.
  file_ = nullptr;
  if (std::fclose(f) != 0) ThrowIoErrorFromErrno(errno);
  // Replaces the target in one step; on failure committed_ stays false and the destructor removes
  // the temporary file.
  if (::rename(tempPath_.c_str(), target_.c_str()) != 0) ThrowIoErrorFromErrno(errno);
  committed_ = true;
}

}  // namespace kelvora::cli
