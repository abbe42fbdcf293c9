// Help > User Guide: the installed guide beside the program is preferred to
// the build tree's copy, the one found opens in the program's guide window
// without the desktop's help, a missing guide or a desktop that cannot open
// it from "Open in browser" gets an error box, and the older help items
// keep their keys.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include "app/guide/guide_window.h"
#include "app/platform/user_guide.h"
#include "support/form_harness.h"
#include "support/guide_pictures.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::testing;
using app::GuideLocations;

namespace {

// Creates the parent folders first; qFatal ends the test run if the file cannot be made.
void Touch(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot create %s", qPrintable(path));
  file.write("<html></html>\n");
}

// A prefix with bin/ and, when asked, the installed guide; a build tree
// with, when asked, its copy.
struct Layout {
  // The temporary folder and everything Touch put in it are removed when the Layout is destroyed.
  QTemporaryDir dir;
  GuideLocations where;
  QString installed, built;

  // Only programFolder and buildCopy reach FindUserGuide, so the installed path has to be found
  // from bin's parent: prefix/bin leads to prefix/share/doc/kelvora/guide/index.html.
  Layout(bool withInstalled, bool withBuilt) {
    where.programFolder = dir.filePath(QStringLiteral("prefix/bin"));
    QDir().mkpath(where.programFolder);
    installed = dir.filePath(QStringLiteral("prefix/share/doc/kelvora/guide/index.html"));
    built = dir.filePath(QStringLiteral("build/docs/guide/index.html"));
    where.buildCopy = built;
    if (withInstalled) Touch(installed);
    if (withBuilt) Touch(built);
  }
};

// Puts back the default guide locations and URL opener when the test leaves, including through an
// early return from a failed QVERIFY, so later tests see neither replacement.
struct SeamsReset {
  ~SeamsReset() {
    app::SetGuideLocations(std::nullopt);
    app::SetUrlOpener(nullptr);
  }
};

}  // namespace

class UserGuideTest : public QObject {
  Q_OBJECT

 private slots:
  void installedCopyComesFirst_data();
  void installedCopyComesFirst();
  void menuItemOpensTheGuide();
  void missingGuideSaysWhereItLooked();
  void desktopThatCannotOpenIsReported();
  void olderHelpItemsKeepTheirKeys_data();
  void olderHelpItemsKeepTheirKeys();
  void buildTreeCopyHasItsPictures();
};

void UserGuideTest::installedCopyComesFirst_data() {
  QTest::addColumn<bool>("installed");
  QTest::addColumn<bool>("built");
  QTest::addColumn<QString>("found");  // "installed", "built" or empty
  QTest::newRow("both") << true << true << "installed";
  QTest::newRow("installed only") << true << false << "installed";
  QTest::newRow("build tree only") << false << true << "built";
  QTest::newRow("neither") << false << false << "";
}

void UserGuideTest::installedCopyComesFirst() {
  QFETCH(bool, installed);
  QFETCH(bool, built);
  QFETCH(QString, found);
  Layout layout(installed, built);
  // The "found" column picks which Layout path FindUserGuide must return; in the "neither" row it
  // is an empty QString.
  const QString expected = found == QStringLiteral("installed") ? layout.installed
                           : found == QStringLiteral("built")   ? layout.built
                                                                : QString();
  QCOMPARE(app::FindUserGuide(layout.where), expected);
}

void UserGuideTest::menuItemOpensTheGuide() {
  SeamsReset reset;
  Layout layout(true, true);
  // Points the program at the temporary layout instead of its real folders.
  app::SetGuideLocations(layout.where);
  QList<QUrl> opened;
  // Records every URL handed to the desktop and reports success.
  app::SetUrlOpener([&](const QUrl& url) {
    opened << url;
    return true;
  });
  FormHarness h;
  app::TMainForm& form = h.CreateShownEasySquare();
  QAction* guide = MenuItem(form, QStringLiteral("Help"), QStringLiteral("User Guide"));
  QVERIFY(guide != nullptr);
  guide->trigger();
  QVERIFY(form.guideWindow() != nullptr);
  // With both copies present, the guide window shows the installed one.
  QCOMPARE(form.guideWindow()->browser()->source(), QUrl::fromLocalFile(layout.installed));
  // The guide needs no browser of the desktop.
  QVERIFY(opened.isEmpty());
  QVERIFY(h.dialogs.errors.isEmpty());
}

void UserGuideTest::missingGuideSaysWhereItLooked() {
  SeamsReset reset;
  Layout layout(false, false);
  app::SetGuideLocations(layout.where);
  bool opened = false;
  // Sets the flag and returns true, so a call would look like success.
  app::SetUrlOpener([&](const QUrl&) { return opened = true; });
  FormHarness h;
  app::TMainForm& form = h.CreateShownEasySquare();
  MenuItem(form, QStringLiteral("Help"), QStringLiteral("User Guide"))->trigger();
  QVERIFY(!opened);
  // A missing guide opens no guide window, only the error box.
  QVERIFY(form.guideWindow() == nullptr);
  QCOMPARE(h.dialogs.errors.size(), 1);
  const QString error = h.dialogs.errors.front();
  QVERIFY2(error.startsWith(QStringLiteral("The user guide was not found")), qPrintable(error));
  // The message lists both paths searched.
  QVERIFY2(error.contains(layout.installed) && error.contains(layout.built), qPrintable(error));
}

void UserGuideTest::desktopThatCannotOpenIsReported() {
  SeamsReset reset;
  // Only the build-tree copy exists, and every attempt to open a URL reports failure.
  Layout layout(false, true);
  app::SetGuideLocations(layout.where);
  app::SetUrlOpener([](const QUrl&) { return false; });
  FormHarness h;
  app::TMainForm& form = h.CreateShownEasySquare();
  MenuItem(form, QStringLiteral("Help"), QStringLiteral("User Guide"))->trigger();
  // Showing the guide in its own window uses no opener, so no error comes yet.
  QVERIFY(h.dialogs.errors.isEmpty());
  form.guideWindow()->findChild<QToolButton*>(QStringLiteral("GuideOpenInBrowser"))->click();
  // "Open in browser" calls the failing opener, and the error names the build-tree path.
  QCOMPARE(h.dialogs.errors,
           QStringList{QStringLiteral("No program could open the user guide %1.").arg(layout.built)});
}

void UserGuideTest::olderHelpItemsKeepTheirKeys_data() {
  QTest::addColumn<QString>("item");
  QTest::addColumn<QKeySequence>("key");
  QTest::newRow("English Help") << "English Help" << QKeySequence(Qt::Key_F1);
  QTest::newRow("Russian Help") << "Russian Help" << QKeySequence(Qt::CTRL | Qt::Key_F1);
  QTest::newRow("Poland Help") << "Poland Help" << QKeySequence(Qt::SHIFT | Qt::Key_F1);
  // The User Guide item has no shortcut, so its row skips the key press.
  QTest::newRow("User Guide") << "User Guide" << QKeySequence();
}

void UserGuideTest::olderHelpItemsKeepTheirKeys() {
  QFETCH(QString, item);
  QFETCH(QKeySequence, key);
  SeamsReset reset;
  Layout layout(true, false);
  app::SetGuideLocations(layout.where);
  int opened = 0;
  app::SetUrlOpener([&](const QUrl&) {
    ++opened;
    return true;
  });
  FormHarness h;
  app::TMainForm& form = h.CreateShownEasySquare();
  QAction* action = MenuItem(form, QStringLiteral("Help"), item);
  QVERIFY(action != nullptr);
  QCOMPARE(action->shortcut(), key);
  // F1 and its variants never reach the user guide.
  if (!key.isEmpty()) {
    // Presses the first key combination of the sequence on the form; the opener must not be
    // called.
    QTest::keyClick(&form, key[0].key(), key[0].keyboardModifiers());
    QCOMPARE(opened, 0);
  }
}

void UserGuideTest::buildTreeCopyHasItsPictures() {
  // The build tree's guide, as the program built here would find it.
  app::SetGuideLocations(std::nullopt);
  // With no locations set, these are the defaults the program would use.
  const QString guide = app::CurrentGuideLocations().buildCopy;
  QFile index(guide);
  QVERIFY2(index.open(QIODevice::ReadOnly), qPrintable(guide));
  const QString html = QString::fromUtf8(index.readAll());
  // Captures each quoted src value in the page.
  static const QRegularExpression image(QStringLiteral("src=\"([^\"]+)\""));
  int pictures = 0;
  for (const QRegularExpressionMatch& m : image.globalMatch(html)) {
    // Pictures that this build does not make are skipped.
    if (!PictureThisBuildMakes(m.captured(1))) continue;
    const QString path = QFileInfo(guide).dir().filePath(m.captured(1));
    QImage picture;
    QVERIFY2(picture.load(path, "PNG"), qPrintable(path));
    // Each picture must load as PNG and be over 100 pixels on both sides.
    QVERIFY(picture.width() > 100 && picture.height() > 100);
    ++pictures;
  }
  // At least four pictures must have been checked.
  QVERIFY(pictures >= 4);
}

KELVORA_WINDOW_TEST(user_guide_test, UserGuideTest)
#include "user_guide_test.moc"
