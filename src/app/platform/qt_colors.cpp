/*
 * Converts between the model's colour layout, with red in the low byte, and Qt's colours.
 */
#include "app/platform/qt_colors.h"

namespace kelvora::app {

// For example 0x000080FF gives red 255, green 128 and blue 0.
QColor ToQColor(Color c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

Color FromQRgb(unsigned int rgb) {
  return Color(qRed(rgb)) | (Color(qGreen(rgb)) << 8) | (Color(qBlue(rgb)) << 16);
}

}  // namespace kelvora::app
