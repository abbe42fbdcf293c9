// A configuration named on the command line opens as File > Open opens it
// (the start file then names it); one that cannot be read shows Open's
// error box and leaves the window as its start-up left it.

#include <QTest>

#include "support/form_harness.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::testing;

class OpenNamedFileTest : public QObject {
  Q_OBJECT

 private slots:
  void namedFileOpensOrStartUpStands_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error");  // empty: opened
    QTest::addRow("readable configuration") << "good" << QString();
    QTest::addRow("missing file") << "missing" << "File not found.";
    QTest::addRow("short file") << "short" << "Read beyond end of file.";
  }
  void namedFileOpensOrStartUpStands() {
    QFETCH(QString, kind);
    QFETCH(QString, error);
    Model named = SampleModel();
    named.PosX[1] = 42.5L;
    // Two windows started alike: one is given the file, one is not.
    FormHarness given;
    FormHarness plain;
    for (FormHarness* h : {&given, &plain}) h->StartOn(SampleModel(), "start.kvl");
    const QString path = given.QPathOf("named.kvl");
    if (kind == "good") WriteConfiguration(named, path.toStdString());
    if (kind == "short") FormHarness::WriteBytes(path.toStdString(), QByteArray(100, 'x'));
    app::TMainForm& form = given.Create();
    app::TMainForm& reference = plain.Create();
    form.OpenNamedFile(path);

    QCOMPARE(given.dialogs.errors, error.isEmpty() ? QStringList() : QStringList{error});
    if (error.isEmpty()) {
      QCOMPARE(form.model().CurrentFileName, path.toStdString());
      QCOMPARE(given.StartFileContent(), path.toStdString());
      QCOMPARE(form.model().PosX[1], 42.5L);
      return;
    }
    QCOMPARE(QString::fromStdString(form.model().CurrentFileName).section('/', -1),
             QString::fromStdString(reference.model().CurrentFileName).section('/', -1));
    QCOMPARE(form.model().PosX[1], reference.model().PosX[1]);
    QCOMPARE(form.model().SpiralMode, reference.model().SpiralMode);
    QCOMPARE(QString::fromStdString(given.StartFileContent()).section('/', -1),
             QString::fromStdString(plain.StartFileContent()).section('/', -1));
  }
};

KELVORA_WINDOW_TEST(open_named_file_test, OpenNamedFileTest)
#include "open_named_file_test.moc"
