#include "app/platform/fonts.h"

#include <QStringList>

namespace kelvora::app {

namespace {

// Fixed pixel sizes keep the absolute layouts fitting whatever the
// desktop's default font is; the style hint guides the matcher should none of
// the families be installed.
QFont MakeFont(const QStringList& families, QFont::StyleHint hint, int pixelSize, bool bold) {
  QFont font;
  font.setFamilies(families);
  font.setStyleHint(hint);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

}  // namespace

QFont SansFont(int pixelSize, bool bold) {
  return MakeFont({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}, QFont::SansSerif, pixelSize, bold);
}

QFont SerifFont(int pixelSize, bool bold) {
  return MakeFont({QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")}, QFont::Serif, pixelSize, bold);
}

QFont ArrowFont(int pixelSize) { return MakeFont({QStringLiteral("DejaVu Sans")}, QFont::SansSerif, pixelSize, false); }

}  // namespace kelvora::app
