// The user guide in the program's own window: Help > User Guide, and
// Ctrl+F1 and Shift+F1 when their help files are missing, open the build
// tree's guide with its title and every picture it names; links inside the
// guide stay in the window with Back and Forward, web links and "Open in
// browser" go to the desktop, and Ctrl+F finds text.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>

#include "app/guide/guide_window.h"
#include "app/platform/user_guide.h"
#include "support/form_harness.h"
#include "support/guide_pictures.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::testing;

namespace {

// The build tree's guide, as the program built here finds it.
QString BuildGuide() { return app::CurrentGuideLocations().buildCopy; }

// Reads the build guide's HTML and captures the text of its title tag. An unreadable file gives
// "<no guide>", so the title comparison fails, and a page without a title tag gives an empty text,
// which the test rejects.
QString GuideTitle() {
  QFile page(BuildGuide());
  if (!page.open(QIODevice::ReadOnly)) return QStringLiteral("<no guide>");
  static const QRegularExpression title(QStringLiteral("<title>([^<]+)</title>"));
  return title.match(QString::fromUtf8(page.readAll())).captured(1);
}

// The names of the pictures the shown document places.
QStringList PlacedPictures(const QTextDocument& document) {
  // Walks every fragment of every block and keeps the name of each image format, in document
  // order, duplicates included.
  QStringList names;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (format.isImageFormat()) names << format.toImageFormat().name();
    }
  }
  return names;
}

// The document may hold a resource either as an image or as raw bytes. Byte arrays are kept out of
// the first branch so that QImage::fromData decodes them; a missing resource gives a null image.
QImage LoadedPicture(QTextDocument& document, const QString& name) {
  const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(name));
  if (resource.canConvert<QImage>() && resource.typeId() != QMetaType::QByteArray) return resource.value<QImage>();
  return QImage::fromData(resource.toByteArray());
}

// Replaces the program's URL opener for the seam's lifetime. It records each URL in opened and
// reports works as the outcome, so a test can play a desktop without a browser. The destructor
// removes the hook with nullptr.
struct UrlOpenerSeam {
  QList<QUrl> opened;
  bool works = true;
  UrlOpenerSeam() {
    app::SetUrlOpener([this](const QUrl& url) {
      opened << url;
      return works;
    });
  }
  ~UrlOpenerSeam() { app::SetUrlOpener(nullptr); }
};

// Runs the test in a folder of its own, so that help files placed there
// are the ones the window looks for.
struct InFolder {
  // dir is declared first, so the folder exists before the constructor body moves into it. before
  // is taken when no move has happened yet. The destructor body restores the old folder before dir
  // is destroyed, so the removed folder is never the current one.
  QTemporaryDir dir;
  QString before = QDir::currentPath();
  InFolder() { QDir::setCurrent(dir.path()); }
  ~InFolder() { QDir::setCurrent(before); }
};

// Goes through the Help menu item, as a user would, then returns the form's guide window, which is
// null if none is open.
app::GuideWindow* OpenGuide(app::TMainForm& form) {
  MenuItem(form, QStringLiteral("Help"), QStringLiteral("User Guide"))->trigger();
  return form.guideWindow();
}

}  // namespace

class GuideWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Clears any guide locations set earlier, so each test finds the guide in the build tree.
  void init() { app::SetGuideLocations(std::nullopt); }

  // The guide must place at least four pictures. Only those this build makes are checked to have
  // loaded larger than 100 by 100 pixels.
  void opensWithTitleAndEveryPicture() {
    FormHarness h;
    app::TMainForm& form = h.CreateShownEasySquare();
    app::GuideWindow* guide = OpenGuide(form);
    QVERIFY(guide != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(guide));
    QVERIFY(!GuideTitle().isEmpty());
    QCOMPARE(guide->windowTitle(), GuideTitle());
    QCOMPARE(guide->browser()->source(), QUrl::fromLocalFile(QFileInfo(BuildGuide()).absoluteFilePath()));
    QTextDocument& document = *guide->browser()->document();
    const QStringList pictures = PlacedPictures(document);
    QVERIFY2(pictures.size() >= 4, qPrintable(pictures.join(' ')));
    for (const QString& name : pictures) {
      if (!PictureThisBuildMakes(name)) continue;
      const QImage picture = LoadedPicture(document, name);
      QVERIFY2(picture.width() > 100 && picture.height() > 100, qPrintable(name));
    }
    QVERIFY(h.dialogs.errors.isEmpty());
  }

  // A second request must return the same pointer instead of opening a second window.
  void askingAgainRaisesTheSameWindow() {
    FormHarness h;
    app::TMainForm& form = h.CreateShownEasySquare();
    app::GuideWindow* first = OpenGuide(form);
    QVERIFY(first != nullptr);
    QCOMPARE(OpenGuide(form), first);
    first->close();
    // Closed, it is gone; the next request makes a new one.
    QTRY_VERIFY_WITH_TIMEOUT(form.guideWindow() == nullptr, 5000);
    QVERIFY(OpenGuide(form) != nullptr);
  }

  // Back and Forward start disabled. A "#window" link only moves to a fragment of the same page,
  // and going back and forward retraces it without handing anything to the desktop.
  void linksInsideStayWithBackAndForward() {
    FormHarness h;
    UrlOpenerSeam desktop;
    app::TMainForm& form = h.CreateShownEasySquare();
    app::GuideWindow* guide = OpenGuide(form);
    QTextBrowser* browser = guide->browser();
    auto* back = guide->findChild<QToolButton*>(QStringLiteral("GuideBack"));
    auto* forward = guide->findChild<QToolButton*>(QStringLiteral("GuideForward"));
    QVERIFY(!back->isEnabled() && !forward->isEnabled());
    const QUrl page = browser->source();
    emit browser->anchorClicked(QUrl(QStringLiteral("#window")));
    QCOMPARE(browser->source().fragment(), QStringLiteral("window"));
    QVERIFY(back->isEnabled());
    back->click();
    QCOMPARE(browser->source(), page);
    QVERIFY(forward->isEnabled());
    forward->click();
    QCOMPARE(browser->source().fragment(), QStringLiteral("window"));
    QVERIFY(desktop.opened.isEmpty());
  }

  void webLinksGoToTheDesktop_data() {
    QTest::addColumn<bool>("desktopWorks");
    QTest::addRow("desktop opens it") << true;
    QTest::addRow("no browser") << false;
  }
  // A web link goes to the URL opener only and the shown page stays. When the opener fails, one
  // error names the URL.
  void webLinksGoToTheDesktop() {
    QFETCH(bool, desktopWorks);
    FormHarness h;
    UrlOpenerSeam desktop;
    desktop.works = desktopWorks;
    app::TMainForm& form = h.CreateShownEasySquare();
    app::GuideWindow* guide = OpenGuide(form);
    const QUrl page = guide->browser()->source();
    const QUrl web(QStringLiteral("https://example.org/taons"));
    emit guide->browser()->anchorClicked(web);
    QCOMPARE(desktop.opened, QList<QUrl>{web});
    QCOMPARE(guide->browser()->source(), page);
    QCOMPARE(h.dialogs.errors, desktopWorks ? QStringList()
                                            : QStringList{QStringLiteral("No program could open https://example.org/taons.")});
  }

  void openInBrowserHandsOverThePage_data() {
    QTest::addColumn<bool>("desktopWorks");
    QTest::addRow("desktop opens it") << true;
    QTest::addRow("no browser") << false;
  }
  // The button hands over the guide as a local-file URL built from its absolute path; a failed
  // hand-over reports that path.
  void openInBrowserHandsOverThePage() {
    QFETCH(bool, desktopWorks);
    FormHarness h;
    UrlOpenerSeam desktop;
    desktop.works = desktopWorks;
    app::TMainForm& form = h.CreateShownEasySquare();
    app::GuideWindow* guide = OpenGuide(form);
    guide->findChild<QToolButton*>(QStringLiteral("GuideOpenInBrowser"))->click();
    const QString path = QFileInfo(BuildGuide()).absoluteFilePath();
    QCOMPARE(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
    QCOMPARE(h.dialogs.errors,
             desktopWorks ? QStringList()
                          : QStringList{QStringLiteral("No program could open the user guide %1.").arg(path)});
  }

  // The search ignores case, so "KELVORA-CLI" matches its lower-case form in the guide, and a word
  // the guide lacks selects nothing.
  void ctrlFFindsText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::addRow("a word of the guide") << "taons" << true;
    QTest::addRow("any case") << "KELVORA-CLI" << true;
    QTest::addRow("not in the guide") << "zebrafish" << false;
  }
  // Ctrl+F is sent to the browser, and the find bar must then show with the text box focused.
  // Return runs the search, and the selection is compared without regard to case.
  void ctrlFFindsText() {
    QFETCH(QString, text);
    QFETCH(bool, found);
    FormHarness h;
    app::TMainForm& form = h.CreateShownEasySquare();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    app::GuideWindow* guide = OpenGuide(form);
    // Opened, it is the active window, as the user's next key goes to it.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(guide), 5000);
    auto* bar = guide->findChild<QWidget*>(QStringLiteral("GuideFindBar"));
    auto* box = guide->findChild<QLineEdit*>(QStringLiteral("GuideFindText"));
    QVERIFY(!bar->isVisible());
    QTest::keyClick(guide->browser(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(bar->isVisible());
    QCOMPARE(QApplication::focusWidget(), box);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    const QString selected = guide->browser()->textCursor().selectedText();
    QCOMPARE(selected.compare(text, Qt::CaseInsensitive) == 0, found);
    // Found twice in a row, the second match lies beyond the first.
    if (!found) return;
    const int first = guide->browser()->textCursor().position();
    QVERIFY(guide->FindNext());
    QVERIFY(guide->browser()->textCursor().position() != first);
  }

  // F1 keeps doing nothing; Ctrl+F1 and Shift+F1 show their help file when
  // it is there and the user guide otherwise.
  void helpKeys_data() {
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("helpFile");
    QTest::addColumn<bool>("placed");
    QTest::addRow("F1") << QKeySequence(Qt::Key_F1) << QString() << false;
    QTest::addRow("Ctrl+F1, no file") << QKeySequence(Qt::CTRL | Qt::Key_F1) << "HlpArtRu.hlp" << false;
    QTest::addRow("Ctrl+F1, file there") << QKeySequence(Qt::CTRL | Qt::Key_F1) << "HlpArtRu.hlp" << true;
    QTest::addRow("Shift+F1, no file") << QKeySequence(Qt::SHIFT | Qt::Key_F1) << "HlpArtPl.hlp" << false;
    QTest::addRow("Shift+F1, file there") << QKeySequence(Qt::SHIFT | Qt::Key_F1) << "HlpArtPl.hlp" << true;
  }
  // The help file is created in the test's own folder before the form exists. F1 names no help
  // file. Ctrl+F1 and Shift+F1 open their file through the desktop when it is there, and open the
  // guide window only when it is missing.
  void helpKeys() {
    QFETCH(QKeySequence, key);
    QFETCH(QString, helpFile);
    QFETCH(bool, placed);
    InFolder folder;
    if (placed) {
      QFile file(helpFile);
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    FormHarness h;
    UrlOpenerSeam desktop;
    app::TMainForm& form = h.CreateShownEasySquare();
    // Splits the sequence's first key combination into its key and modifiers for the simulated key
    // press.
    QTest::keyClick(&form, key[0].key(), key[0].keyboardModifiers());
    QCOMPARE(form.helpFile(), helpFile);
    const QList<QUrl> expected =
        placed ? QList<QUrl>{QUrl::fromLocalFile(QDir(folder.dir.path()).filePath(helpFile))} : QList<QUrl>();
    QCOMPARE(desktop.opened, expected);
    const bool guideShown = !helpFile.isEmpty() && !placed;
    QCOMPARE(form.guideWindow() != nullptr, guideShown);
    QVERIFY(h.dialogs.errors.isEmpty());
  }
};

KELVORA_WINDOW_TEST(guide_window_test, GuideWindowTest)
#include "guide_window_test.moc"
