// The progress line of a run on a terminal.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cli/progress_line.h"

namespace kelvora::cli {
namespace {

std::string Written(std::FILE* f) {
  std::rewind(f);
  std::string text;
  for (int c; (c = std::fgetc(f)) != EOF;) text.push_back(static_cast<char>(c));
  return text;
}

TEST(ProgressLine, ShowsStepRateAndTimeLeftThenClearsItself) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  ProgressLine line(true, 10, f);
  line.Update(5);
  const std::string shown = Written(f);
  EXPECT_EQ(shown.rfind("\rstep 5/10  ", 0), 0u) << shown;
  EXPECT_NE(shown.find(" steps/s  "), std::string::npos) << shown;
  EXPECT_NE(shown.find(" left\033[K"), std::string::npos) << shown;
  std::fseek(f, 0, SEEK_END);
  line.Finish();
  EXPECT_TRUE(Written(f).ends_with("\r\033[K"));
  std::fclose(f);
}

TEST(ProgressLine, DisabledWritesNothing) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  ProgressLine line(false, 10, f);
  line.Update(1);
  line.Update(10);
  line.Finish();
  EXPECT_EQ(Written(f), "");
  std::fclose(f);
}

struct DurationCase {
  double seconds;
  const char* text;
};

class Duration : public ::testing::TestWithParam<DurationCase> {};

TEST_P(Duration, IsWrittenInTheLargestUnits) {
  EXPECT_EQ(DurationText(GetParam().seconds), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, Duration,
                         ::testing::Values(DurationCase{0, "0 s"}, DurationCase{12.4, "12 s"},
                                           DurationCase{59.6, "1 min 00 s"},
                                           DurationCase{187, "3 min 07 s"},
                                           DurationCase{3600, "1 h 00 min"},
                                           DurationCase{7500, "2 h 05 min"},
                                           DurationCase{-3, "0 s"}));

}  // namespace
}  // namespace kelvora::cli
