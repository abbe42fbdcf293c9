/*
 * Builds pixel-sized fonts from a list of families in order of preference, so the second family
 * serves where the first is missing. SansFont and SerifFont may be bold; ArrowFont never is.
 */
#include "app/fonts.h"

#include <QStringList>

namespace kelvora::app {

namespace {

QFont MakeFont(const QStringList& families, int pixelSize, bool bold) {
  QFont font;
  font.setFamilies(families);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

}  // namespace

QFont SansFont(int pixelSize, bool bold) {
  return MakeFont({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}, pixelSize, bold);
}

QFont SerifFont(int pixelSize, bool bold) {
  return MakeFont({QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")}, pixelSize, bold);
}

QFont ArrowFont(int pixelSize) { return MakeFont({QStringLiteral("DejaVu Sans")}, pixelSize, false); }

}  // namespace kelvora::app
