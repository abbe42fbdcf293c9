#pragma once
// The editor's fonts: the installed families nearest to the sans-serif and
// serif faces the dialog was laid out with, at fixed pixel sizes so that the
// absolute layout keeps fitting whatever the desktop's default font is.

#include <QFont>

namespace kelvora::app {

enum class FontFace { Sans, Serif };

QFont EditorFont(FontFace face, int pixelSize, bool bold = false);

}  // namespace kelvora::app
