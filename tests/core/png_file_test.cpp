// The PNG writer: pixels read back exactly by libpng's decoder, the same
// bytes for the same pixels (no time stamp), and sizes it refuses.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "common/png_pixels.h"
#include "kelvora/errors.h"
#include "kelvora/png_file.h"
#include "temp_folder.h"

namespace kelvora {
namespace {

// Draws width*height*3 values from a seeded mt19937 and keeps the low byte of each, so the same
// seed always gives the same pixels; 9 by 4 gives 108 bytes.
RgbImage NoiseImage(int width, int height, unsigned seed) {
  RgbImage image{width, height, {}};
  std::mt19937 random(seed);
  for (int i = 0; i < width * height * 3; ++i) image.Rgb.push_back(static_cast<std::uint8_t>(random()));
  return image;
}

struct SizeCase {
  const char* name;
  int width, height;
};

class PngRoundTrip : public ::testing::TestWithParam<SizeCase> {};

// Encodes with the writer and decodes with the test helper; a decode failure stops the test before
// the fields are compared.
TEST_P(PngRoundTrip, DecodesToTheSamePixels) {
  const RgbImage image = NoiseImage(GetParam().width, GetParam().height, 7);
  const std::optional<testing::DecodedPng> decoded = testing::DecodePng(EncodePng(image));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, image.Width);
  EXPECT_EQ(decoded->height, image.Height);
  EXPECT_EQ(decoded->rgb, image.Rgb);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PngRoundTrip,
                         ::testing::Values(SizeCase{"OnePixel", 1, 1}, SizeCase{"OneRow", 37, 1},
                                           SizeCase{"OneColumn", 1, 29}, SizeCase{"OddSides", 13, 7},
                                           SizeCase{"DrawingArea", 596, 195}),
                         [](const auto& p) { return std::string(p.param.name); });

// Encoding the same image twice must give identical bytes.
TEST(PngBytes, SamePixelsGiveTheSameBytesAndNoVaryingChunk) {
  const RgbImage image = NoiseImage(40, 30, 3);
  const std::string first = EncodePng(image);
  EXPECT_EQ(first, EncodePng(image));
  const std::vector<std::string> types = testing::PngChunkTypes(first);
  // Three chunks at least guarantee one IDAT; the loop then requires that everything between IHDR
  // and IEND is IDAT, so no chunk that could vary between runs is written.
  ASSERT_GE(types.size(), 3U);
  EXPECT_EQ(types.front(), "IHDR");
  EXPECT_EQ(types.back(), "IEND");
  for (std::size_t i = 1; i + 1 < types.size(); ++i) EXPECT_EQ(types[i], "IDAT") << i;
}

TEST(PngBytes, DifferentPixelsGiveDifferentBytes) {
  RgbImage image = NoiseImage(8, 8, 5);
  const std::string before = EncodePng(image);
  // Flips the low bit of byte 100 of the 192, the green value of pixel 33 (100 = 33*3 + 1).
  image.Rgb[100] ^= 1;
  EXPECT_NE(EncodePng(image), before);
}

struct BadImageCase {
  const char* name;
  int width, height;
  std::size_t bytes;
};

class PngRefuses : public ::testing::TestWithParam<BadImageCase> {};

// Each case breaks one rule: the pixel data must hold exactly width*height*3 bytes, and 2 by 2
// needs 12, so 11 and 13 fail; TooWide carries its matching byte count, so only the side limit can
// refuse it.
TEST_P(PngRefuses, ImpossibleSizes) {
  const BadImageCase& c = GetParam();
  RgbImage image{c.width, c.height, std::vector<std::uint8_t>(c.bytes, 0)};
  EXPECT_THROW(EncodePng(image), KelvoraError);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PngRefuses,
    ::testing::Values(BadImageCase{"NoWidth", 0, 4, 0}, BadImageCase{"NoHeight", 4, 0, 0},
                      BadImageCase{"NegativeWidth", -3, 4, 0},
                      BadImageCase{"TooWide", MaxPictureSide + 1, 1, (MaxPictureSide + 1) * 3},
                      BadImageCase{"TooFewBytes", 2, 2, 11}, BadImageCase{"TooManyBytes", 2, 2, 13}),
    [](const auto& p) { return std::string(p.param.name); });

class PngFileTest : public testing::TempFolderTest {};

// An entry count of 1 shows that writing leaves no temporary file beside the picture.
TEST_F(PngFileTest, WritesTheEncodedBytes) {
  const RgbImage image = NoiseImage(9, 4, 11);
  const std::string path = PathOf("picture.png");
  WritePngFile(path, image);
  EXPECT_EQ(Contents(path), EncodePng(image));
  EXPECT_EQ(EntryCount(), 1U);
}

TEST_F(PngFileTest, RefusedSizeLeavesTheEarlierFile) {
  const std::string path = PathOf("picture.png");
  Put(path, "earlier");
  // The zero size is refused before the earlier file is touched.
  EXPECT_THROW(WritePngFile(path, RgbImage{0, 0, {}}), KelvoraError);
  EXPECT_EQ(Contents(path), "earlier");
  EXPECT_EQ(EntryCount(), 1U);
}

}  // namespace
}  // namespace kelvora
