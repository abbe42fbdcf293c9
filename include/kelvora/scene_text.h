#pragma once
// Internal API: shared by the program and the tool, may change in any release.
// The pictures of the texts the scene writes (taon and point numbers) in the
// window's font, as the window draws them, so that a picture drawn without
// the window holds the same pixels. The table is generated from the window's
// own drawing by the scene_glyphs tool and checked against it by a window
// test.

#include <cstdint>
#include <span>
#include <string_view>

namespace kelvora {

// One text: an opaque box `Advance` pixels wide and SceneTextHeight() high
// from the text's top-left corner, and the ink pixels drawn over it. Ink row
// r (0 .. InkHeight-1) lies at InkTop + r below the corner; bit c of its mask
// is the pixel InkLeft + c to the right of the corner. Ink may reach outside
// the box.
struct TextPicture {
  std::string_view Text;
  int Advance;
  int InkLeft, InkTop, InkWidth, InkHeight;
  const std::uint32_t* InkRows;
};

// Height of the opaque box of every text.
int SceneTextHeight();

// Every text the table holds: the numbers 0 to 100.
std::span<const TextPicture> SceneTextPictures();

// The picture of `text`, or nullptr when the table does not hold it.
const TextPicture* FindTextPicture(std::string_view text);

}  // namespace kelvora
