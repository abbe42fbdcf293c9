#pragma once
// The nearest installed fonts to the ones the window was designed with:
// Liberation Sans (or DejaVu Sans) for "MS Sans Serif", Liberation Serif for
// "Times New Roman" and "MS Serif", DejaVu Sans for the arrow captions that
// used to be Wingdings characters.

#include <QFont>

namespace kelvora::app {

QFont SansFont(int pixelSize, bool bold = false);
QFont SerifFont(int pixelSize, bool bold = false);
QFont ArrowFont(int pixelSize);

}  // namespace kelvora::app
