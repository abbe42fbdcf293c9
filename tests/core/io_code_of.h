#pragma once
// The code of the IoError a file operation stops with, for the tests of the
// readers and writers.

#include <gtest/gtest.h>

#include <string>

#include "kelvora/errors.h"

namespace kelvora::testing {

// Runs `action` and returns the code of the IoError it throws (-1 if none);
// checks the text belongs to that code.
template <class F>
int IoCodeOf(F action) {
  try {
    action();
  } catch (const IoError& e) {
    EXPECT_EQ(std::string(e.what()), IoErrorText(e.code()));
    return e.code();
  }
  return -1;
}

}  // namespace kelvora::testing
