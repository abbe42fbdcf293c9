// The Help menu: the user guide in the program's own window, the older
// help files and About.

#include <QFileInfo>
#include <QUrl>

#include "app/guide/guide_window.h"
#include "app/platform/dialogs.h"
#include "app/platform/user_guide.h"
#include "app/window/about_box.h"
#include "app/window/main_window.h"

namespace kelvora::app {

void TMainForm::About1Click() { aboutBox_->exec(); }

void TMainForm::Help1Click() {}

void TMainForm::UserGuideClick() {
  const GuideLocations where = CurrentGuideLocations();
  const QString guide = FindUserGuide(where);
  if (guide.isEmpty()) {
    dialogs_.Error(this, ErrorBoxText(QStringLiteral("The user guide was not found; looked for %1")
                                          .arg(UserGuideCandidates(where).join(QStringLiteral(" and ")))));
    return;
  }
  // One guide window at a time; asking again brings it forward.
  if (!guide_) guide_ = new GuideWindow(dialogs_, guide, this);
  guide_->show();
  guide_->raise();
  guide_->activateWindow();
}

GuideWindow* TMainForm::guideWindow() const { return guide_; }

// The help files are not shipped; one placed in the program's current
// folder opens in whatever the desktop uses for it. Without one the key
// would do nothing visible, so the user guide answers instead.
void TMainForm::ShowHelpFile(const QString& helpFile) {
  helpFile_ = helpFile;
  const QFileInfo file(helpFile);
  if (file.exists()) {
    OpenOnDesktop(QUrl::fromLocalFile(file.absoluteFilePath()));
  } else {
    UserGuideClick();
  }
}

void TMainForm::RusHelpClick() { ShowHelpFile(QStringLiteral("HlpArtRu.hlp")); }

void TMainForm::PolHelpClick() { ShowHelpFile(QStringLiteral("HlpArtPl.hlp")); }

}  // namespace kelvora::app
