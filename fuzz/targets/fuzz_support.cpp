/*
 * Writes each fuzz input to a file in a scratch folder and turns a failed check into
 * FuzzPropertyBroken. The folder is a function-local static, made by the first PutScratchFile call
 * and removed with its contents when the process exits.
 */
#include "fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "fuzz_targets.h"

namespace kelvora::fuzz {

namespace {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvora-fuzz-XXXXXX").string();
    // mkdtemp fills in the six X characters in place, so the pattern must be a writable string.
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

std::string PutScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  static const ScratchFolder folder;
  const std::string path = folder.path() + "/" + name;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::abort();  // the harness itself failed, not the code under test
  std::size_t done = 0;
  // A short write is continued from where it stopped until every byte is written.
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return path;
}

void Require(bool holds, const std::string& what) {
  if (!holds) throw FuzzPropertyBroken(what);
}

}  // namespace kelvora::fuzz
