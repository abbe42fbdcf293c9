/*
 * Finds the user guide among its candidate paths and opens URLs on the desktop. Both steps have
 * test seams kept in function-local statics: replacement guide locations and a replacement URL
 * opener. While a seam is unset or reset, the real program folder and build path, or
 * QDesktopServices, are used.
 */
#include "app/platform/user_guide.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace kelvora::app {

namespace {

// The static is created on first use. An empty function here means no test opener is set.
UrlOpener& Opener() {
  static UrlOpener opener;
  return opener;
}

std::optional<GuideLocations>& LocationsSet() {
  static std::optional<GuideLocations> locations;
  return locations;
}

}  // namespace

GuideLocations CurrentGuideLocations() {
  if (LocationsSet()) return *LocationsSet();
  // With no test locations set, the guide is looked for relative to the running executable's
  // folder and at the build-time path KELVORA_BUILD_GUIDE.
  return {QCoreApplication::applicationDirPath(), QStringLiteral(KELVORA_BUILD_GUIDE)};
}

void SetGuideLocations(std::optional<GuideLocations> locations) { LocationsSet() = std::move(locations); }

QStringList UserGuideCandidates(const GuideLocations& where) {
  // cleanPath folds the "..", so "/opt/kv/bin" gives "/opt/kv/share/doc/kelvora/guide/index.html".
  return {QDir::cleanPath(where.programFolder + QStringLiteral("/../share/doc/kelvora/guide/index.html")),
          where.buildCopy};
}

QString FindUserGuide(const GuideLocations& where) {
  for (const QString& candidate : UserGuideCandidates(where)) {
    const QFileInfo file(candidate);
    // An empty candidate is skipped before it is tested. isFile rejects a folder or a missing
    // path, so the search moves on to the build copy.
    if (!candidate.isEmpty() && file.isFile()) return file.absoluteFilePath();
  }
  return QString();
}

bool OpenOnDesktop(const QUrl& url) {
  // An empty std::function tests false, so the desktop handler is used until SetUrlOpener installs
  // one.
  if (Opener()) return Opener()(url);
  return QDesktopServices::openUrl(url);
}

void SetUrlOpener(UrlOpener opener) { Opener() = std::move(opener); }

}  // namespace kelvora::app
