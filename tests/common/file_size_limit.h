#pragma once
// A file size limit (RLIMIT_FSIZE) for the length of one scope, so that a
// test can make writes fail beyond a few bytes as they do on a full disk.
// What happens on such a write is left to the code under test: with SIGXFSZ
// at its default the process is killed, with it ignored the write fails with
// EFBIG. The scope restores both the limit and the signal's disposition.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

namespace kelvora::testing {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    EXPECT_EQ(::sigaction(SIGXFSZ, nullptr, &savedAction_), 0);
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &saved_), 0);
    rlimit small = saved_;
    small.rlim_cur = bytes;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::sigaction(SIGXFSZ, &savedAction_, nullptr);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  struct sigaction savedAction_ {};
};

}  // namespace kelvora::testing
