/*
 * Keeps the recent list in memory as entries_ and mirrors it to a UTF-8 text file at listPath_.
 * The constructor reads that file once, keeping distinct one-line paths up to MaxEntries. Add and
 * Remove change entries_ and then rewrite the whole file through Write.
 */
#include "app/window/recent_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kelvora::app {

namespace {

// Eight paths never need more; a larger file is not a list of ours.
constexpr qint64 MaxListBytes = 64 * 1024;

// Empty paths and paths holding a line break are refused, since they could not be read back as one
// line.
bool FitsOnOneLine(const QString& path) {
  return !path.isEmpty() && !path.contains(QLatin1Char('\n')) && !path.contains(QLatin1Char('\r'));
}

}  // namespace

RecentFiles::RecentFiles(QString listPath) : listPath_(std::move(listPath)) {
  QFile file(listPath_);
  if (!file.open(QIODevice::ReadOnly)) return;
  const QString text = QString::fromUtf8(file.read(MaxListBytes));
  for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    // Strips a trailing '\r' so a list with CRLF line ends gives the same paths, e.g. "a.cfg\r"
    // becomes "a.cfg".
    const QString path = line.endsWith(QLatin1Char('\r')) ? line.chopped(1) : line;
    if (FitsOnOneLine(path) && !entries_.contains(path)) entries_ << path;
    if (entries_.size() == MaxEntries) break;
  }
}

QString RecentFiles::ListPathBeside(const std::string& startFilePath) {
  return QFileInfo(QString::fromStdString(startFilePath)).dir().filePath(QStringLiteral("Recent.txt"));
}

void RecentFiles::Add(const QString& path) {
  if (!FitsOnOneLine(path)) return;
  // Moving an existing path to the front keeps one copy; e.g. [b, a] after Add(a) is [a, b].
  entries_.removeAll(path);
  entries_.prepend(path);
  while (entries_.size() > MaxEntries) entries_.removeLast();
  Write();
}

void RecentFiles::Remove(const QString& path) {
  // Writes only if something was removed, so removing an unknown path leaves the file untouched.
  if (entries_.removeAll(path) > 0) Write();
}

void RecentFiles::Write() const {
  QSaveFile file(listPath_);
  if (!file.open(QIODevice::WriteOnly)) return;
  // QSaveFile writes to a temporary file, and commit replaces the list only if every write
  // succeeded.
  for (const QString& path : entries_) file.write((path + QLatin1Char('\n')).toUtf8());
  file.commit();
}

}  // namespace kelvora::app
