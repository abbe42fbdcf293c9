#pragma once
// The user guide read inside the program: a browser over the guide's HTML
// with its pictures, working links, Back and Forward, a find bar (Ctrl+F)
// and "Open in browser" for those who prefer the desktop's browser. Nothing
// outside the program is needed, so the guide opens even where no browser
// can be started.

#include <QWidget>

class QLineEdit;
class QTextBrowser;
class QToolButton;

namespace kelvora::app {

class Dialogs;

class GuideWindow : public QWidget {
  Q_OBJECT

 public:
  // Shows the guide page `guide` (an absolute path); errors of the
  // browser hand-over go through `dialogs`.
  GuideWindow(Dialogs& dialogs, const QString& guide, QWidget* parent = nullptr);

  QTextBrowser* browser() const { return browser_; }
  // Shows the find bar with the focus in it.
  void ShowFind();
  // Looks for the find bar's text from the cursor on, wrapping round once;
  // returns whether it was found.
  bool FindNext(bool backward = false);
  // Hands the page shown to the desktop's browser, or says it could not.
  void OpenInBrowser();

 private:
  QWidget* CreateToolBar();
  QWidget* CreateFindBar();
  void FollowTitle();

  Dialogs& dialogs_;
  QTextBrowser* browser_ = nullptr;
  QToolButton* back_ = nullptr;
  QToolButton* forward_ = nullptr;
  QWidget* findBar_ = nullptr;
  QLineEdit* findText_ = nullptr;
};

}  // namespace kelvora::app
