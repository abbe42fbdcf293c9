// The program's icon: the installed theme icon where the icon theme holds
// it, the drawn picture otherwise; the main window, the editor and the
// about box all show the same one.

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "app/editor/edit_dialog.h"
#include "app/platform/program_icon.h"
#include "app/window/about_box.h"
#include "support/form_harness.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::app;
using namespace kelvora::testing;

namespace {

const QColor InstalledColour(200, 30, 170);

// An icon theme "hicolor" under `root` holding the program's icon as a
// flat square of InstalledColour.
void InstallThemeIcon(const QString& root) {
  const QString theme = root + QStringLiteral("/hicolor");
  QDir().mkpath(theme + QStringLiteral("/32x32/apps"));
  QFile index(theme + QStringLiteral("/index.theme"));
  if (!index.open(QIODevice::WriteOnly)) qFatal("cannot write the theme index");
  index.write("[Icon Theme]\nName=hicolor\nDirectories=32x32/apps\n\n"
              "[32x32/apps]\nSize=32\nType=Fixed\n");
  index.close();
  QImage square(32, 32, QImage::Format_ARGB32);
  square.fill(InstalledColour);
  if (!square.save(theme + QStringLiteral("/32x32/apps/") + QString::fromLatin1(ProgramIconName) +
                   QStringLiteral(".png"))) {
    qFatal("cannot write the theme icon");
  }
}

QImage ImageOf(const QIcon& icon) {
  return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_RGB32);
}

// The installed flat square, or the drawn picture.
QImage Expected(bool installed) {
  if (!installed) return ProgramPixmap(32).toImage().convertToFormat(QImage::Format_RGB32);
  QImage flat(32, 32, QImage::Format_RGB32);
  flat.fill(InstalledColour);
  return flat;
}

}  // namespace

class ProgramIconTest : public QObject {
  Q_OBJECT

 private slots:
  void iconComesFromThemeOrIsDrawn_data() {
    QTest::addColumn<bool>("installed");
    QTest::addRow("theme holds the icon") << true;
    QTest::addRow("no installed icon") << false;
  }
  void iconComesFromThemeOrIsDrawn() {
    QFETCH(bool, installed);
    QTemporaryDir themes;
    QVERIFY(themes.isValid());
    if (installed) InstallThemeIcon(themes.path());
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName(QStringLiteral("hicolor"));

    const QImage expected = Expected(installed);
    QCOMPARE(ImageOf(ProgramIcon()), expected);

    FormHarness h;
    TMainForm& form = h.CreateShown();
    QCOMPARE(ImageOf(form.windowIcon()), expected);
    QCOMPARE(ImageOf(form.editor()->windowIcon()), expected);
    QCOMPARE(ImageOf(form.aboutBox()->windowIcon()), expected);
    // The about box's picture is the icon too.
    bool aboutShowsIcon = false;
    for (const QLabel* label : form.aboutBox()->findChildren<QLabel*>()) {
      if (!label->pixmap().isNull() &&
          label->pixmap().toImage().convertToFormat(QImage::Format_RGB32) == expected) {
        aboutShowsIcon = true;
      }
    }
    QVERIFY(aboutShowsIcon);
  }
};

KELVORA_WINDOW_TEST(program_icon_test, ProgramIconTest)
#include "program_icon_test.moc"
