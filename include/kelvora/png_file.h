#pragma once
// Stable API: kept source-compatible within a major version.
// Pictures as PNG files: 8-bit RGB, no time stamp or other varying chunk, so
// the same pixels always give the same bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "kelvora/atomic_file.h"

namespace kelvora {

// Pixels row by row from the top, three bytes (red, green, blue) each.
struct RgbImage {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Rgb;
};

// The largest width or height a picture may have.
constexpr int MaxPictureSide = 16384;

// The PNG bytes of `image`. Throws KelvoraError for a size outside
// 1..MaxPictureSide or pixel bytes that do not match it.
std::string EncodePng(const RgbImage& image);

// Writes `image` as a PNG file through the program's one writer, so that a
// failed write leaves any earlier file as it was and no part of a new one.
// Throws IoError as that writer does; `links` as it takes them.
void WritePngFile(const std::string& path, const RgbImage& image,
                  LinkPolicy links = LinkPolicy::Follow);

}  // namespace kelvora
