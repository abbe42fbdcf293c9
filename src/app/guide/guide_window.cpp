/*
 * Shows a local HTML guide in a QTextBrowser inside its own top-level window, which deletes itself
 * when closed. The constructor builds the toolbar, browser and find bar, then loads the guide. One
 * link handler keeps local links in the browser and hands the others to OpenOnDesktop, reporting a
 * failure through dialogs_. Back and Forward follow the browser's history signals, the title
 * follows each page, and FindNext searches with one wrap-around. GuideBrowser rewrites each HTML
 * page as it loads.
 */
#include "app/guide/guide_window.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/platform/dialogs.h"
#include "app/platform/user_guide.h"

namespace kelvora::app {

namespace {

// With tab focus only, clicking a button leaves the focus where it was, for example in the browser
// or the find box.
QToolButton* TextButton(const QString& text, const char* name, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setText(text);
  button->setObjectName(QString::fromLatin1(name));
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setFocusPolicy(Qt::TabFocus);
  return button;
}

// Local pages and anchors stay in the window; anything else (a web address)
// is for the desktop.
bool StaysInWindow(const QUrl& url) { return url.isLocalFile() || url.scheme().isEmpty(); }

// Qt's rich text does not know HTML5's sectioning elements and runs them
// into the text around them; as the blocks they are, a picture and its
// caption stand on lines of their own, as in a web browser.
QByteArray WithKnownBlocks(QByteArray html) {
  // Replacement is plain byte matching, so only tags written exactly as listed change; a tag with
  // attributes, such as <nav class="x">, is left as it is.
  static const std::pair<const char*, const char*> blocks[] = {
      {"<nav>", "<div>"}, {"</nav>", "</div>"}, {"<figure>", "<div>"}, {"</figure>", "</div>"},
      {"<figcaption>", "<p><i>"}, {"</figcaption>", "</i></p>"},
  };
  for (const auto& [element, known] : blocks) html.replace(element, known);
  return html;
}

class GuideBrowser : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;

  // Only HTML pages are rewritten; pictures and other resources pass through unchanged.
  QVariant loadResource(int type, const QUrl& name) override {
    QVariant resource = QTextBrowser::loadResource(type, name);
    if (type == QTextDocument::HtmlResource) return WithKnownBlocks(resource.toByteArray());
    return resource;
  }
};

}  // namespace

GuideWindow::GuideWindow(Dialogs& dialogs, const QString& guide, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs) {
  setObjectName(QStringLiteral("GuideWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  browser_ = new GuideBrowser(this);
  browser_->setObjectName(QStringLiteral("GuideBrowser"));
  // Links are followed here, so that a web address never ends up as a
  // blank page inside the window.
  browser_->setOpenLinks(false);
  connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
    // Relative links such as "next.html" are resolved against the current page. The test uses the
    // raw link, since a relative link has an empty scheme and so stays in the window.
    const QUrl target = browser_->source().resolved(link);
    if (StaysInWindow(link)) {
      browser_->setSource(target);
    } else if (!OpenOnDesktop(target)) {
      dialogs_.Error(this, ErrorBoxText(QStringLiteral("No program could open %1").arg(target.toString())));
    }
  });
  connect(browser_, &QTextBrowser::sourceChanged, this, [this] { FollowTitle(); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  // browser_ exists before this call because CreateToolBar connects the history buttons to it.
  layout->addWidget(CreateToolBar());
  layout->addWidget(browser_, 1);
  layout->addWidget(CreateFindBar());
  // The find bar stays hidden until Ctrl+F or the Find... button shows it.
  findBar_->hide();

  auto* find = new QShortcut(QKeySequence::Find, this);
  connect(find, &QShortcut::activated, this, &GuideWindow::ShowFind);
  resize(760, 640);
  browser_->setSource(QUrl::fromLocalFile(guide));
  FollowTitle();
  browser_->setFocus();
}

QWidget* GuideWindow::CreateToolBar() {
  auto* bar = new QWidget(this);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  back_ = TextButton(QStringLiteral("&Back"), "GuideBack", bar);
  forward_ = TextButton(QStringLiteral("&Forward"), "GuideForward", bar);
  back_->setToolTip(QStringLiteral("Back (Alt+Left)"));
  forward_->setToolTip(QStringLiteral("Forward (Alt+Right)"));
  back_->setEnabled(false);
  forward_->setEnabled(false);
  connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
  // The buttons start disabled and follow the browser's reports of history in each direction.
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
  auto* find = TextButton(QStringLiteral("Find..."), "GuideFindButton", bar);
  find->setToolTip(QStringLiteral("Find in the guide (Ctrl+F)"));
  connect(find, &QToolButton::clicked, this, &GuideWindow::ShowFind);
  auto* browser = TextButton(QStringLiteral("Open in b&rowser"), "GuideOpenInBrowser", bar);
  browser->setToolTip(QStringLiteral("Open the guide in the desktop's web browser"));
  connect(browser, &QToolButton::clicked, this, &GuideWindow::OpenInBrowser);
  row->addWidget(back_);
  row->addWidget(forward_);
  row->addWidget(find);
  row->addStretch(1);
  row->addWidget(browser);
  return bar;
}

QWidget* GuideWindow::CreateFindBar() {
  findBar_ = new QWidget(this);
  findBar_->setObjectName(QStringLiteral("GuideFindBar"));
  auto* row = new QHBoxLayout(findBar_);
  row->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(QStringLiteral("Fi&nd:"), findBar_);
  findText_ = new QLineEdit(findBar_);
  findText_->setObjectName(QStringLiteral("GuideFindText"));
  label->setBuddy(findText_);
  auto* next = TextButton(QStringLiteral("Next"), "GuideFindNext", findBar_);
  auto* previous = TextButton(QStringLiteral("Previous"), "GuideFindPrevious", findBar_);
  auto* close = TextButton(QStringLiteral("Close"), "GuideFindClose", findBar_);
  connect(findText_, &QLineEdit::returnPressed, this, [this] { FindNext(); });
  connect(next, &QToolButton::clicked, this, [this] { FindNext(); });
  connect(previous, &QToolButton::clicked, this, [this] { FindNext(true); });
  connect(close, &QToolButton::clicked, this, [this] {
    // Closing the bar hands the focus back to the browser so keys scroll the page again.
    findBar_->hide();
    browser_->setFocus();
  });
  row->addWidget(label);
  row->addWidget(findText_, 1);
  row->addWidget(next);
  row->addWidget(previous);
  row->addWidget(close);
  return findBar_;
}

void GuideWindow::ShowFind() {
  findBar_->show();
  findText_->setFocus(Qt::ShortcutFocusReason);
  // Selecting the old search text lets new typing replace it.
  findText_->selectAll();
}

bool GuideWindow::FindNext(bool backward) {
  const QString text = findText_->text();
  // An empty search returns false without moving the cursor.
  if (text.isEmpty()) return false;
  const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
  // A match becomes the selection, so the next call continues from just after it.
  if (browser_->find(text, flags)) return true;
  // Once past the last match the search starts again from the other end.
  QTextCursor cursor = browser_->textCursor();
  cursor.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
  browser_->setTextCursor(cursor);
  return browser_->find(text, flags);
}

void GuideWindow::OpenInBrowser() {
  // This is the page shown now, which may be any page reached by links, not only the starting one.
  const QUrl page = browser_->source();
  if (!OpenOnDesktop(page)) {
    dialogs_.Error(this, ErrorBoxText(QStringLiteral("No program could open the user guide %1")
                                          .arg(page.toLocalFile())));
  }
}

void GuideWindow::FollowTitle() {
  const QString title = browser_->documentTitle();
  // A page without a title gets the program's fixed guide title.
  setWindowTitle(title.isEmpty() ? QStringLiteral("Kelvora user guide") : title);
}

}  // namespace kelvora::app
