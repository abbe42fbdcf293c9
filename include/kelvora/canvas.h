#pragma once
// Stable API: kept source-compatible within a major version.
// The small drawing surface the scene is drawn on. The desktop program backs
// it with an image; tests back it with a recorder.

#include <cstdint>
#include <string>

namespace kelvora {

// Colour values in blue-green-red order (0x00BBGGRR), as stored files and the
// rest of the program write them.
using Color = std::uint32_t;
namespace colors {
constexpr Color Black = 0x000000;
constexpr Color White = 0xFFFFFF;
constexpr Color Lime = 0x00FF00;
constexpr Color Yellow = 0x00FFFF;
constexpr Color Red = 0x0000FF;
constexpr Color Green = 0x008000;
constexpr Color Maroon = 0x000080;
}  // namespace colors

class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void SetPenColor(Color c) = 0;
  virtual void SetBrushColor(Color c) = 0;
  virtual void SetFontColor(Color c) = 0;
  // Outline in the pen colour, filled with the brush; right and bottom are
  // exclusive.
  virtual void Rectangle(int left, int top, int right, int bottom) = 0;
  virtual void SetPixel(int x, int y, Color c) = 0;
  // One pixel wide in the pen colour; the end point itself is not drawn.
  virtual void Line(int x1, int y1, int x2, int y2) = 0;
  // Text with its top-left corner at (x, y), opaque on the brush colour.
  virtual void TextOut(int x, int y, const std::string& text) = 0;
};

}  // namespace kelvora
