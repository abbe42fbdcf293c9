/*
 * Gives read access to a generated glyph table: its text height, all its pictures, and the lookup
 * of one picture by its text.
 */
#include "kelvora/scene_text.h"

#include <algorithm>
#include <cstdint>

namespace kelvora {

namespace {

// TextHeight, InkRows and Pictures, written by tools/scene_glyphs.
#include "core/scene_glyphs.inc"

}  // namespace

int SceneTextHeight() { return TextHeight; }

std::span<const TextPicture> SceneTextPictures() { return Pictures; }

// A linear search with an exact match. With duplicate texts the first wins, and no match gives
// nullptr.
const TextPicture* FindTextPicture(std::string_view text) {
  const auto* found = std::find_if(std::begin(Pictures), std::end(Pictures),
                                   [text](const TextPicture& p) { return p.Text == text; });
  return found != std::end(Pictures) ? found : nullptr;
}

}  // namespace kelvora
