// File > Save Picture: the drawing area written as PNG pixel for pixel as
// the window shows it, and the same pixels from `kelvora-cli render` of the
// same file in the same view; the name comes from the picture dialog (also
// Qt's own), and a failed write shows the error box and leaves no file.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <cmath>
#include <sys/stat.h>

#include "app/platform/dialogs.h"
#include "app/window/main_window.h"
#include "app/window/scene_widget.h"
#include "kelvora/errors.h"
#include "kelvora/io_code.h"
#include "kelvora/view.h"
#include "kelvora/number_text.h"
#include "kelvora/scene_picture.h"
#include "support/form_harness.h"
#include "support/real_dialogs.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::testing;

namespace {

// Taons of all three groups spread over the drawing area, some near its
// edges so that numbers are cut off there.
Model SpreadModel() {
  Model m = SampleModel();
  for (int i = 1; i <= MaxTaons; i += 3) {
    const Extended u = std::fmod(i * 0.618034L, 1.0L), w = std::fmod(i * 0.414214L, 1.0L);
    m.TaonPresent[i] = 1;
    m.PosX[i] = -5.2L + 10.4L * u;
    m.PosY[i] = -1 + 2 * w;
    m.PosZ[i] = -1.7L + 3.4L * w;
  }
  return m;
}

QImage Decoded(const QString& path) {
  QImage image(path, "PNG");
  return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

// Runs kelvora-cli render IN OUT with `options`; returns its standard error
// when it fails.
QString Render(const QString& in, const QString& out, const QStringList& options) {
  QProcess cli;
  cli.start(QStringLiteral(KELVORA_CLI_PATH), QStringList{QStringLiteral("render"), in, out} + options);
  if (!cli.waitForFinished(60000)) return QStringLiteral("render did not finish");
  if (cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0) {
    return QStringLiteral("render failed: ") + QString::fromLocal8Bit(cli.readAllStandardError());
  }
  return {};
}

QString FirstDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) {
    return QStringLiteral("sizes %1x%2 and %3x%4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
  }
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) {
        return QStringLiteral("pixel %1,%2: %3 and %4").arg(x).arg(y).arg(a.pixel(x, y), 8, 16).arg(b.pixel(x, y), 8, 16);
      }
  return {};
}

// What the drawing area shows on the screen.
QImage Shown(app::TMainForm& form) {
  auto* scene = form.findChild<app::SceneWidget*>(QStringLiteral("Scene"));
  return scene->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class PictureSaveTest : public QObject {
  Q_OBJECT

 private slots:
  // The window's picture, what its drawing area shows and render's picture
  // of the same file and view, pixel for pixel.
  void savedPictureEqualsTheWindowAndRender_data() {
    QTest::addColumn<bool>("frameless");  // render's defaults then name the whole view
    QTest::addColumn<bool>("numbers");
    QTest::addColumn<QStringList>("angles");  // theta, phi, psi; empty: untouched
    QTest::addColumn<int>("zoomPresses");     // + forward, - back
    QTest::addRow("default view, no frame") << true << false << QStringList{} << 0;
    QTest::addRow("default view, numbers shown") << false << true << QStringList{} << 0;
    QTest::addRow("turned and zoomed in, numbers shown")
        << false << true << QStringList{QStringLiteral("0.35"), QStringLiteral("-1.2"), QStringLiteral("2.5")} << 3;
    QTest::addRow("turned and zoomed out")
        << false << false << QStringList{QStringLiteral("3.1"), QStringLiteral("0.7"), QStringLiteral("-0.45")} << -2;
    QTest::addRow("turned, numbers shown, no frame")
        << true << true << QStringList{QStringLiteral("-0.8"), QStringLiteral("0.25"), QStringLiteral("1")} << 0;
  }
  void savedPictureEqualsTheWindowAndRender() {
    QFETCH(bool, frameless);
    QFETCH(bool, numbers);
    QFETCH(QStringList, angles);
    QFETCH(int, zoomPresses);
    FormHarness h;
    const QString in = QString::fromStdString(h.StartOn(SpreadModel(), QStringLiteral("spread.kvl")));
    app::TMainForm& form = h.Create();
    form.setWindowFlag(Qt::FramelessWindowHint, frameless);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QStringList options;
    if (numbers) {
      Control<QAction>(form, "ShowNumbersOfPoints")->trigger();
      options << QStringLiteral("--numbers");
    }
    if (!angles.isEmpty()) {
      form.view().Theta = ParseFloat(angles[0].toStdString(), '.');
      form.view().Phi = ParseFloat(angles[1].toStdString(), '.');
      form.view().Psi = ParseFloat(angles[2].toStdString(), '.');
      options << QStringLiteral("--theta") << angles[0] << QStringLiteral("--phi") << angles[1]
              << QStringLiteral("--psi") << angles[2];
    }
    for (int n = 0; n < zoomPresses; ++n) form.DaoForvardClick();
    for (int n = 0; n > zoomPresses; --n) form.DaoBackClick();
    if (zoomPresses != 0) options << QStringLiteral("--scale") << QString::fromStdString(FormatNumber(form.view().ViewScale, '.'));
    form.Redraw();
    // A framed window centres right of the middle of its drawing area.
    if (!frameless) {
      options << QStringLiteral("--centre") << QStringLiteral("%1,%2").arg(form.view().CenterX).arg(form.view().CenterY);
    }

    const QString saved = h.QPathOf(QStringLiteral("window.png"));
    h.dialogs.exportAnswers = {saved};
    Control<QAction>(form, "SavePicture1")->trigger();
    QCOMPARE(h.dialogs.errors, QStringList());
    const QImage window = Decoded(saved);
    QVERIFY(!window.isNull());

    QCOMPARE(FirstDifference(window, Shown(form)), QString());

    const QString rendered = h.QPathOf(QStringLiteral("render.png"));
    QCOMPARE(Render(in, rendered, options), QString());
    QCOMPARE(FirstDifference(window, Decoded(rendered)), QString());
    // The picture is not blank: taons in all three colours are in it.
    for (const QColor colour : {QColor(0, 255, 0), QColor(255, 255, 0), QColor(255, 0, 0)}) {
      bool found = false;
      for (int y = 0; y < window.height() && !found; ++y)
        for (int x = 0; x < window.width() && !found; ++x) found = window.pixel(x, y) == colour.rgb();
      QVERIFY2(found, qPrintable(colour.name()));
    }
  }

  void defaultSizeIsTheWindowsDrawingArea() {
    FormHarness h;
    h.StartOn(SpreadModel(), QStringLiteral("spread.kvl"));
    app::TMainForm& form = h.CreateShown();
    const QSize shown = form.findChild<app::SceneWidget*>(QStringLiteral("Scene"))->size();
    QCOMPARE(shown, QSize(DefaultSceneWidth, DefaultSceneHeight));
    QCOMPARE(form.view().ViewScale, DefaultViewScale);
    QCOMPARE(form.view().CenterY, HalfRounded(DefaultSceneHeight));
  }

  // Ctrl+P is the command's own key and reaches it from the window.
  void controlPAsksForAPictureName() {
    FormHarness h;
    app::TMainForm& form = h.CreateShownEasySquare();
    int withKey = 0;
    for (const QAction* a : form.findChildren<QAction*>()) {
      if (a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_P)) ++withKey;
    }
    QCOMPARE(withKey, 1);
    QCOMPARE(Control<QAction>(form, "SavePicture1")->text(), QStringLiteral("Save &Picture..."));
    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(h.dialogs.exportFilters, QStringList{app::PngExport().filter});
  }

  void cancelWritesNothing() {
    FormHarness h;
    app::TMainForm& form = h.CreateShownEasySquare();
    const QStringList before = QDir(h.QPathOf(QString())).entryList(QDir::Files);
    h.dialogs.exportAnswers = {std::nullopt};
    Control<QAction>(form, "SavePicture1")->trigger();
    QCOMPARE(h.dialogs.exportFilters, QStringList{app::PngExport().filter});
    QCOMPARE(h.dialogs.errors, QStringList());
    QCOMPARE(QDir(h.QPathOf(QString())).entryList(QDir::Files), before);
  }

  // A target that cannot be written: the error box names it and the reason,
  // an earlier file stays as it was and nothing else appears.
  void failedSaveShowsTheErrorAndLeavesNoFile_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("earlier");  // non-empty: a write-protected file with these bytes
    QTest::addColumn<int>("code");
    QTest::addRow("missing folder") << QStringLiteral("no such folder/picture.png") << QString() << 2;
    QTest::addRow("write-protected file") << QStringLiteral("kept.png") << QStringLiteral("earlier bytes") << 5;
    QTest::addRow("folder") << QStringLiteral("config") << QString() << IoCodeIsDirectory;
  }
  void failedSaveShowsTheErrorAndLeavesNoFile() {
    QFETCH(QString, target);
    QFETCH(QString, earlier);
    QFETCH(int, code);
    FormHarness h;
    app::TMainForm& form = h.CreateShownEasySquare();
    const QString path = h.QPathOf(target);
    if (!earlier.isEmpty()) {
      FormHarness::WriteBytes(path.toStdString(), earlier.toUtf8());
      QVERIFY(::chmod(path.toLocal8Bit().constData(), 0444) == 0);
    }
    const QStringList before = QDir(h.QPathOf(QString())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    h.dialogs.exportAnswers = {path};
    Control<QAction>(form, "SavePicture1")->trigger();
    const QString expected = QStringLiteral("The picture could not be saved as '%1': %2.")
                                 .arg(path, QString::fromStdString(IoErrorText(code)));
    QCOMPARE(h.dialogs.errors, QStringList{expected});
    QCOMPARE(QDir(h.QPathOf(QString())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    if (!earlier.isEmpty()) QCOMPARE(FormHarness::ReadBytes(path.toStdString()), earlier.toUtf8());
  }

  // Qt's own file dialog: a name typed without extension gets ".png", and
  // the file holds the drawing area.
  void realDialogSavesUnderTheTypedName() {
    FormHarness h;
    h.StartOn(SpreadModel(), QStringLiteral("spread.kvl"));
    QDir::setCurrent(h.QPathOf(QString()));
    app::QtDialogs realDialogs;
    app::TMainForm form(realDialogs, h.StartPath());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    bool typed = false;
    WhenModal<QFileDialog>([&](QFileDialog& dialog) {
      auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (name == nullptr) return dialog.reject();
      QCOMPARE(dialog.nameFilters(), QStringList{QStringLiteral("PNG pictures (*.png)")});
      name->setText(QStringLiteral("shot"));
      typed = true;
      QTest::keyClick(name, Qt::Key_Return);
    });
    Control<QAction>(form, "SavePicture1")->trigger();
    QVERIFY(typed);
    const QImage saved = Decoded(h.QPathOf(QStringLiteral("shot.png")));
    QVERIFY(!saved.isNull());
    QCOMPARE(FirstDifference(saved, Shown(form)), QString());
  }
};

KELVORA_WINDOW_TEST(picture_save_test, PictureSaveTest)
#include "picture_save_test.moc"
