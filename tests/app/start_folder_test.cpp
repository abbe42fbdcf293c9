// The start file names a configuration by its absolute path, however it was
// named when opened or saved (the command line, File > Open, Save As, the
// editor's OK): started again from another folder, the window opens that
// same file and Ctrl+S writes back to it, never a new file in the other
// folder. A start file written by an older version, holding a relative
// name, is still read against the folder the program starts in.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/editor/edit_dialog.h"
#include "support/editor_test_model.h"
#include "support/form_harness.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::testing;

namespace {

// Works in `folder` until destroyed, then goes back.
class InFolder {
 public:
  explicit InFolder(const QString& folder) : before_(QDir::currentPath()) {
    if (!QDir().mkpath(folder) || !QDir::setCurrent(folder)) qFatal("cannot work in %s", qPrintable(folder));
  }
  ~InFolder() { QDir::setCurrent(before_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  QString before_;
};

const QString Name = QStringLiteral("r100.kvl");
constexpr long double Marker = 42.5L;

Model MarkedModel() {
  Model m = SampleModel();
  m.PosX[1] = Marker;
  return m;
}

// Makes the window, in the current folder, remember the marked model under
// the relative name `Name` the way `how` names it.
void RememberByRelativeName(FormHarness& h, const QString& how) {
  if (how == "command line" || how == "open dialog") {
    WriteConfiguration(MarkedModel(), Name.toStdString());
    h.WriteStartFile("");
    app::TMainForm& form = h.CreateShown();
    if (how == "command line") return form.OpenNamedFile(Name);
    h.dialogs.openAnswers = {Name};
    return form.Open1Click();
  }
  h.StartOn(MarkedModel(), QStringLiteral("elsewhere.kvl"));
  app::TMainForm& form = h.CreateShown();
  h.dialogs.saveAnswers = {Name};
  if (how == "save as") return form.Saveas1Click();
  app::testing::WhenEditorOpens(form, [](app::TEditDlg& editor) {
    editor.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
  });
  Control<QAction>(form, "New1")->trigger();
}

// Starts the window in the current folder, checks it shows the marked
// model, changes it and saves it with Ctrl+S.
void StartAndSaveChanged(FormHarness& h) {
  app::TMainForm& form = h.CreateShown();
  QVERIFY(!form.model().SpiralMode);
  QCOMPARE(form.model().PosX[1], Marker);
  QVERIFY(Control<QLineEdit>(form, "FName")->text() != QStringLiteral("The easy square"));
  form.model().PosX[1] = -Marker;
  form.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&form));
  QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
  QCOMPARE(h.dialogs.errors, QStringList());
}

}  // namespace

class StartFolderTest : public QObject {
  Q_OBJECT

 private slots:
  void rememberedFileOpensFromAnotherFolder_data() {
    QTest::addColumn<QString>("how");
    for (const char* how : {"command line", "open dialog", "save as", "editor ok"}) QTest::newRow(how) << how;
  }
  void rememberedFileOpensFromAnotherFolder() {
    QFETCH(QString, how);
    FormHarness h;
    QString original;
    {
      InFolder first(h.QPathOf(QStringLiteral("first")));
      RememberByRelativeName(h, how);
      QCOMPARE(h.dialogs.errors, QStringList());
      // The current folder as the system names it, links resolved.
      original = QDir::current().absoluteFilePath(Name);
      QCOMPARE(QString::fromStdString(h.StartFileContent()), original);
      h.Destroy();
    }
    InFolder other(h.QPathOf(QStringLiteral("other")));
    StartAndSaveChanged(h);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(StoredModel(original.toStdString()).PosX[1], -Marker);
    QVERIFY2(!QFile::exists(Name), "Save wrote a new file in the other folder");
  }

  void olderRelativeStartFileIsReadInTheStartFolder() {
    FormHarness h;
    InFolder folder(h.QPathOf(QStringLiteral("runs")));
    WriteConfiguration(MarkedModel(), Name.toStdString());
    h.WriteStartFile(Name.toStdString());
    StartAndSaveChanged(h);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(StoredModel(Name.toStdString()).PosX[1], -Marker);
    // Only an Open or a save under a chosen name rewrites the start file.
    QCOMPARE(QString::fromStdString(h.StartFileContent()), Name);
  }
};

KELVORA_WINDOW_TEST(start_folder_test, StartFolderTest)
#include "start_folder_test.moc"
