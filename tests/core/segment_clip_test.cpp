#include "kelvora/segment_clip.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvora {
namespace {

struct ClipCase {
  const char* name;
  Segment in;
  bool kept;
  Segment out;  // when kept
};

class SegmentClip : public ::testing::TestWithParam<ClipCase> {};

// The box [0, 10] x [0, 10]. A segment that only touches its border, or
// lies on it, is kept: the limits belong to the box.
TEST_P(SegmentClip, CutsToTheBox) {
  const ClipCase& c = GetParam();
  Segment s = c.in;
  ASSERT_EQ(ClipSegment(s, 0, 0, 10, 10), c.kept);
  if (!c.kept) return;
  EXPECT_EQ(s.x1, c.out.x1);
  EXPECT_EQ(s.y1, c.out.y1);
  EXPECT_EQ(s.x2, c.out.x2);
  EXPECT_EQ(s.y2, c.out.y2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentClip,
    ::testing::Values(
        ClipCase{"InsideUntouched", {1, 1, 9, 9}, true, {1, 1, 9, 9}},
        ClipCase{"EnteringOnTheLeft", {-5, 5, 5, 5}, true, {0, 5, 5, 5}},
        ClipCase{"CrossingBothSides", {-5, 5, 15, 5}, true, {0, 5, 10, 5}},
        ClipCase{"DirectionKept", {15, 5, -5, 5}, true, {10, 5, 0, 5}},
        ClipCase{"CrossingBothLimitsOfY", {5, 30, 5, -10}, true, {5, 10, 5, 0}},
        ClipCase{"WhollyLeft", {-5, 5, -1, 5}, false, {}},
        ClipCase{"PassingAboveACorner", {-2, 1, 1, -2}, false, {}},
        // Equality at each comparison of the clipper.
        ClipCase{"VerticalOnTheLeftSide", {0, 2, 0, 8}, true, {0, 2, 0, 8}},
        ClipCase{"HorizontalOnTheUpperLimitOfY", {2, 10, 8, 10}, true, {2, 10, 8, 10}},
        ClipCase{"VerticalJustLeft", {-1, 2, -1, 8}, false, {}},
        ClipCase{"EndingOnTheLeftSide", {-5, 5, 0, 5}, true, {0, 5, 0, 5}},
        ClipCase{"StartingOnTheRightSideGoingOut", {10, 5, 15, 5}, true, {10, 5, 10, 5}},
        ClipCase{"ThroughACornerOnly", {-1, 1, 1, -1}, true, {0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<ClipCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace kelvora
