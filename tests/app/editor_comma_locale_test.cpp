// The editor under a locale whose decimal separator is a comma.

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>

#include "app/editor/edit_dialog.h"
#include "app/platform/locale_text.h"
#include "support/editor_test_model.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::app;
using namespace kelvora::app::testing;

// Runs under the German locale that RunInGermanLocale sets, so numbers are shown and read with a
// decimal comma.
class EditorCommaLocaleTest : public QObject, public EditorFixture {
  Q_OBJECT

 private:
  // One temporary folder lives as long as the test object, so all tests put their start file and
  // saved files in it.
  QTemporaryDir dir_;

 private slots:
  // Stops everything if the locale did not take effect, because every check below depends on the
  // comma.
  void initTestCase() { QCOMPARE(DecimalSeparator(), ','); }
  void init() {
    MakeEditor(dir_.filePath("Start.kvs").toStdString());
    Open();
  }
  void cleanup() { dlg_.reset(); }

  void numbersShowWithComma() {
    QCOMPARE(Box("EditX")->text(), QStringLiteral("1,5"));
    QCOMPARE(Box("EditDT")->text(), QStringLiteral("0,002"));
    QCOMPARE(Box("EditA1")->text(), QStringLiteral("1,25"));
  }

  // The filter accepts a point, but Submit reads with the locale's comma, so "0.5" is refused and
  // PosX stays 1.5.
  void typedPointPassesFilterButFailsYes() {
    QLineEdit* x = Box("EditX");
    x->setFocus();
    x->clear();
    QTest::keyClicks(x, QStringLiteral("0.5"));
    QCOMPARE(x->text(), QStringLiteral("0.5"));
    Press("Submit");
    QCOMPARE(dialogs_.errors, QStringList{"'0.5' is not a valid floating point value."});
    QCOMPARE(model_.PosX[1], 1.5L);
  }

  void okStoresCommaDt() {
    Box("EditDT")->setText(QStringLiteral("0,002"));
    const QString path = dir_.filePath("comma.kvl");
    dialogs_.saveAnswers = {path};
    model_.Dt = 1;  // shows that the box, not the model, is saved
    Press("OKBtn");
    QCOMPARE(dialogs_.errors, QStringList());
    QCOMPARE(model_.Dt, 0.002L);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const Extended expected = 0.002L;
    // The file's first ten bytes must equal the ten bytes of the Extended value 0.002 in memory.
    QCOMPARE(file.read(10), QByteArray(reinterpret_cast<const char*>(&expected), 10));
  }
};

namespace {

// The environment is set before QApplication is created, because the locale is read from it at
// that point.
int RunInGermanLocale(int argc, char** argv) {
  // The user's locale decides the decimal separator; set it before Qt
  // reads it.
  qputenv("LC_ALL", "de_DE.UTF-8");
  qputenv("LANG", "de_DE.UTF-8");
  QApplication app(argc, argv);
  EditorCommaLocaleTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace

KELVORA_WINDOW_TEST_MAIN(editor_comma_locale_test, RunInGermanLocale)

#include "editor_comma_locale_test.moc"
