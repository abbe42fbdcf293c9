#pragma once
// The program's three faces, chosen for metrics that match the fixed pixel
// layout of the windows: Liberation Sans (or DejaVu Sans) for captions and
// boxes, Liberation Serif for headings and the panel, DejaVu Sans for the
// arrow captions, whose glyphs it covers.

#include <QFont>

namespace kelvora::app {

QFont SansFont(int pixelSize, bool bold = false);
QFont SerifFont(int pixelSize, bool bold = false);
QFont ArrowFont(int pixelSize);

}  // namespace kelvora::app
