#pragma once
// Reads a PNG file's pixels back for the tests, through libpng's own
// decoder, so that a test compares what any viewer would show.

#include <png.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvora::testing {

struct DecodedPng {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // row by row, red green blue
};

// nullopt when `bytes` are not a PNG libpng can read.
inline std::optional<DecodedPng> DecodePng(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  DecodedPng out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return out;
}

// The chunk types of a PNG file in order ("IHDR", "IDAT", ..., "IEND").
inline std::vector<std::string> PngChunkTypes(const std::string& bytes) {
  std::vector<std::string> types;
  std::size_t at = 8;  // after the signature
  while (at + 8 <= bytes.size()) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
    const std::uint32_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
    types.push_back(bytes.substr(at + 4, 4));
    at += 12 + length;
  }
  return types;
}

}  // namespace kelvora::testing
