#pragma once
// File > Recent: the configurations last opened or saved under a chosen
// name, newest first. They are kept in a file of their own beside the
// start file, one path a line in UTF-8, so that the start file keeps its
// one-path form.

#include <QString>
#include <QStringList>
#include <string>

namespace kelvora::app {

class RecentFiles {
 public:
  static constexpr int MaxEntries = 8;

  // Reads the list kept at `listPath`; a missing or unreadable list is an
  // empty one.
  explicit RecentFiles(QString listPath);

  // Where the list is kept for the start file `startFilePath`.
  static QString ListPathBeside(const std::string& startFilePath);

  const QStringList& Entries() const { return entries_; }
  QString ListPath() const { return listPath_; }
  // Puts `path` first (once), drops the oldest beyond MaxEntries and writes
  // the list. A path that cannot be kept on one line is not added.
  void Add(const QString& path);
  // Drops `path` and writes the list.
  void Remove(const QString& path);

 private:
  // Replaces the list file as a whole; the list is a convenience, so a
  // failed write leaves the old file and is not an error of the command
  // that asked for it.
  void Write() const;

  QString listPath_;
  QStringList entries_;
};

}  // namespace kelvora::app
