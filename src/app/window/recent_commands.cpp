// File > Recent: the submenu of the configurations last opened or saved
// under a chosen name, and opening one of them.

#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include "app/window/main_window.h"
#include "app/window/recent_files.h"

namespace kelvora::app {

void TMainForm::createRecentMenu() {
  recent_ = std::make_unique<RecentFiles>(RecentFiles::ListPathBeside(startFilePath_));
  recentMenu_ = new QMenu(QStringLiteral("Recent"), this);
  recentMenu_->setObjectName(QStringLiteral("Recent"));
  // Below Save As, before the separator that ends the configuration items.
  const QList<QAction*> items = fileMenu_->actions();
  const qsizetype after = items.indexOf(saveas1_);
  QAction* before = after + 1 < items.size() ? items.at(after + 1) : nullptr;
  fileMenu_->insertMenu(before, recentMenu_);
  FillRecentMenu();
}

void TMainForm::FillRecentMenu() {
  recentMenu_->clear();
  int number = 0;
  for (const QString& path : recent_->Entries()) {
    // The number is the item's access key; an '&' of the path stays one.
    QString caption = QString(path).replace(QLatin1Char('&'), QStringLiteral("&&"));
    auto* item = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(++number).arg(caption));
    item->setData(path);
    connect(item, &QAction::triggered, this, [this, path] { OpenRecentClick(path); });
  }
  recentMenu_->setEnabled(!recent_->Entries().isEmpty());
}

void TMainForm::RememberRecent(const std::string& path) {
  // A name that is no UTF-8 could not be opened again from the list.
  const QString entry = QString::fromStdString(path);
  if (entry.toStdString() != path) return;
  recent_->Add(entry);
  FillRecentMenu();
}

void TMainForm::OpenRecentClick(const QString& path) {
  // A file that went away since is taken off the list after Open's error.
  if (!QFileInfo::exists(path)) {
    recent_->Remove(path);
    FillRecentMenu();
  }
  OpenNamedFile(path);
}

}  // namespace kelvora::app
