#pragma once
// Finding the user guide and handing it to the desktop's browser.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

namespace kelvora::app {

// Where the guide may be: beside the installed program
// (<prefix>/share/doc/kelvora/guide/index.html for <prefix>/bin/kelvora),
// and the build tree's copy for a program run where it was built.
struct GuideLocations {
  QString programFolder;
  QString buildCopy;
};
// The running program's folder and the build tree it was built in, unless
// a test has set others.
GuideLocations CurrentGuideLocations();
// Test seam: the locations CurrentGuideLocations gives; nullopt restores
// the real ones.
void SetGuideLocations(std::optional<GuideLocations> locations);

// The files looked at, in order: the installed copy first.
QStringList UserGuideCandidates(const GuideLocations& where);
// The first candidate that exists, as an absolute path; empty for none.
QString FindUserGuide(const GuideLocations& where);

// Opens a URL with the desktop's handler; returns whether that worked.
using UrlOpener = std::function<bool(const QUrl&)>;
bool OpenOnDesktop(const QUrl& url);
// Test seam: replaces the desktop's handler; nullptr restores it.
void SetUrlOpener(UrlOpener opener);

}  // namespace kelvora::app
