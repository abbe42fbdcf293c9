// The progress line of a run on a terminal.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "cli/run/progress_line.h"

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

// A clock the tests move by hand, so that rates and estimates are exact.
ProgressLine::Clock::time_point fakeNow;
ProgressLine::Clock::time_point FakeClock() { return fakeNow; }

void AdvanceFakeClock(double seconds) {
  fakeNow += std::chrono::duration_cast<ProgressLine::Clock::duration>(
      std::chrono::duration<double>(seconds));
}

struct EstimateCase {
  const char* name;
  long long total, done;
  double elapsed;  // seconds since the run started
  const char* line;
};

class ProgressEstimate : public ::testing::TestWithParam<EstimateCase> {};

// Rate = done / elapsed; time left = (total - done) / rate.
TEST_P(ProgressEstimate, RateAndTimeLeftFollowTheStepsDoneSoFar) {
  const EstimateCase& c = GetParam();
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  ProgressLine line(true, c.total, f, 0, &FakeClock);
  AdvanceFakeClock(c.elapsed);
  line.Update(c.done);
  EXPECT_EQ(Written(f), c.line);
  std::fclose(f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressEstimate,
    ::testing::Values(
        // 30 steps in 3 s: 10 steps/s, 970 steps left take 97 s.
        EstimateCase{"Minutes", 1000, 30, 3, "\rstep 30/1000  10 steps/s  1 min 37 s left\033[K"},
        // 2500 steps in 1 s: 97500 steps left take 39 s.
        EstimateCase{"Seconds", 100000, 2500, 1, "\rstep 2500/100000  2500 steps/s  39 s left\033[K"},
        // 100 steps/s with 999900 steps left: 9999 s = 2 h 46 min 39 s.
        EstimateCase{"Hours", 1000000, 100, 1, "\rstep 100/1000000  100 steps/s  2 h 46 min left\033[K"},
        // 8 steps in 4 s, none left.
        EstimateCase{"Finished", 8, 8, 4, "\rstep 8/8  2 steps/s  0 s left\033[K"},
        // No time has passed yet: no rate to estimate from.
        EstimateCase{"NoTimeYet", 10, 1, 0, "\rstep 1/10  0 steps/s  ? left\033[K"}),
    [](const ::testing::TestParamInfo<EstimateCase>& p) { return std::string(p.param.name); });

TEST(ProgressLine, RewritesAtMostFiveTimesASecond) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  ProgressLine line(true, 100, f, 0, &FakeClock);
  AdvanceFakeClock(1);
  line.Update(10);
  const std::string first = Written(f);
  AdvanceFakeClock(0.1);
  line.Update(11);
  EXPECT_EQ(Written(f), first);  // 0.1 s after the last one: not shown
  AdvanceFakeClock(0.1);
  line.Update(12);  // 0.2 s after: shown
  EXPECT_EQ(Written(f), first + "\rstep 12/100  10 steps/s  9 s left\033[K");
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
  const char* name;
  double seconds;
  const char* text;
};

class Duration : public ::testing::TestWithParam<DurationCase> {};

TEST_P(Duration, IsWrittenInTheLargestUnits) {
  EXPECT_EQ(DurationText(GetParam().seconds), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Duration,
    ::testing::Values(DurationCase{"Zero", 0, "0 s"}, DurationCase{"RoundsDown", 12.4, "12 s"},
                      DurationCase{"RoundsUpToAMinute", 59.6, "1 min 00 s"},
                      DurationCase{"MinutesAndSeconds", 187, "3 min 07 s"},
                      DurationCase{"OneHour", 3600, "1 h 00 min"},
                      DurationCase{"HoursAndMinutes", 7500, "2 h 05 min"},
                      DurationCase{"NegativeIsZero", -3, "0 s"}),
    [](const ::testing::TestParamInfo<DurationCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace kelvora::cli
