#include "app/edit_fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace kelvora::app {

namespace {

QString FirstInstalled(const QStringList& candidates) {
  const QStringList installed = QFontDatabase::families();
  for (const QString& family : candidates) {
    if (installed.contains(family, Qt::CaseInsensitive)) return family;
  }
  return QString();
}

QString FamilyOf(FontFace face) {
  // Metric-compatible stand-ins first, then the DejaVu faces most systems
  // have; an empty name leaves the choice to the font matcher.
  static const QString sans =
      FirstInstalled({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("DejaVu Sans")});
  static const QString serif =
      FirstInstalled({QStringLiteral("Liberation Serif"), QStringLiteral("Times New Roman"),
                      QStringLiteral("DejaVu Serif")});
  return face == FontFace::Sans ? sans : serif;
}

}  // namespace

QFont EditorFont(FontFace face, int pixelSize, bool bold) {
  QFont font;
  const QString family = FamilyOf(face);
  if (!family.isEmpty()) font.setFamily(family);
  font.setStyleHint(face == FontFace::Sans ? QFont::SansSerif : QFont::Serif);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

}  // namespace kelvora::app
