// The window's writers under failing disks: Save, Save As, the zero-velocity
// save, the editor's OK and the comment. Each failure is shown in the error
// box with the file layer's text; the earlier file stays byte for byte as it
// was and no temporary file is left in the folder. Faults come from the
// folder's shape and the write seam, never from permission bits, which root
// ignores.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <cerrno>

#include "kelvora/comment_file.h"
#include "kelvora/testing/write_faults.h"
#include "support/editor_test_model.h"
#include "support/form_harness.h"
#include "support/window_test_registry.h"
#include "support/window_writers.h"

using namespace kelvora;
using namespace kelvora::testing;

namespace {

const QByteArray OldBytes("the earlier file, which must survive");

enum class Fault { MissingFolder, TargetIsAFolder, DiskFull, RenameFails };

}  // namespace

Q_DECLARE_METATYPE(Fault)

namespace {

WriteStage failingStage;
int failingErrno = 0;
int FailTheChosenStage(WriteStage stage) { return stage == failingStage ? failingErrno : 0; }

// Seam faults are switched on only for the command itself.
class SeamFault {
 public:
  explicit SeamFault(Fault fault) : on_(fault == Fault::DiskFull || fault == Fault::RenameFails) {
    failingStage = fault == Fault::DiskFull ? WriteStage::Write : WriteStage::Rename;
    failingErrno = fault == Fault::DiskFull ? ENOSPC : EXDEV;
    if (on_) SetWriteFaultHook(FailTheChosenStage);
  }
  ~SeamFault() { SetWriteFaultHook(nullptr); }

 private:
  bool on_;
};


}  // namespace

class WriterFaultsTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { SetWriteFaultHook(nullptr); }
  void everyWriterUnderEveryFault_data();
  void everyWriterUnderEveryFault();
  void saveAsKeepsTheConfigurationWhenTheStartFileFails();
};

void WriterFaultsTest::everyWriterUnderEveryFault_data() {
  QTest::addColumn<Writer>("writer");
  QTest::addColumn<Fault>("fault");
  QTest::addColumn<QString>("error");
  const std::pair<const char*, Writer> writers[] = {
      {"Save", Writer::Save},         {"Save As", Writer::SaveAs},
      {"zero velocity", Writer::ZeroVelocity}, {"editor OK", Writer::EditorOk},
      {"editor Save As", Writer::EditorSaveAs}, {"comment", Writer::Comment}};
  const std::tuple<const char*, Fault, const char*> faults[] = {
      {"missing folder", Fault::MissingFolder, "File not found."},
      {"target is a folder", Fault::TargetIsAFolder, "Is a directory."},
      {"disk full", Fault::DiskFull, "Disk full."},
      {"rename fails", Fault::RenameFails, "I/O error 18."}};
  for (const auto& [writerName, writer] : writers) {
    for (const auto& [faultName, fault, error] : faults) {
      QTest::addRow("%s, %s", writerName, faultName) << writer << fault << QString::fromLatin1(error);
    }
  }
}

void WriterFaultsTest::everyWriterUnderEveryFault() {
  QFETCH(Writer, writer);
  QFETCH(Fault, fault);
  QFETCH(QString, error);
  FormHarness h;
  const std::string opened = h.StartOn(SampleModel(), "opened.kvl");
  app::TMainForm& form = h.CreateShown();
  QCOMPARE(form.model().CurrentFileName, opened);

  // Where the writer writes: the configuration file, or the comment file
  // beside it.
  const QString folder = fault == Fault::MissingFolder ? h.QPathOf("gone") : h.QPathOf("out");
  if (fault != Fault::MissingFolder) QDir().mkpath(folder);
  const QString config = folder + "/target.kvl";
  const QString target = WriterTarget(writer, config);
  if (fault == Fault::TargetIsAFolder) {
    QDir().mkpath(target);
    FormHarness::WriteBytes((target + "/inside").toStdString(), OldBytes);
  } else if (fault != Fault::MissingFolder) {
    FormHarness::WriteBytes(target.toStdString(), OldBytes);
  }
  const QStringList before = FolderListing(folder);
  const std::string startBefore = h.StartFileContent();

  {
    const SeamFault seam(fault);
    RunWriter(h, form, writer, config);
  }

  QCOMPARE(h.dialogs.errors, QStringList{error});
  if (fault == Fault::TargetIsAFolder) {
    QCOMPARE(FormHarness::ReadBytes((target + "/inside").toStdString()), OldBytes);
  } else if (fault != Fault::MissingFolder) {
    QCOMPARE(FormHarness::ReadBytes(target.toStdString()), OldBytes);
  }
  QCOMPARE(FolderListing(folder), before);
  // The start file is written only after the configuration has been.
  QCOMPARE(h.StartFileContent(), startBefore);
  QCOMPARE(FormHarness::ReadBytes(opened).size(), ConfigRecordSize);
}

// The configuration is written first; a start file that cannot be replaced
// stops the command after that, with the new file in place.
void WriterFaultsTest::saveAsKeepsTheConfigurationWhenTheStartFileFails() {
  FormHarness h;
  const std::string opened = h.StartOn(SampleModel(), "opened.kvl");
  app::TMainForm& form = h.CreateShown();
  QFile::remove(QString::fromStdString(h.StartPath()));
  QDir().mkpath(QString::fromStdString(h.StartPath()));
  const QString saved = h.QPathOf("saved.kvl");
  h.dialogs.saveAnswers.push_back(saved);
  Control<QAction>(form, "Saveas1")->trigger();
  QCOMPARE(h.dialogs.errors, QStringList{QStringLiteral("Is a directory.")});
  QCOMPARE(FormHarness::ReadBytes(saved.toStdString()).size(), ConfigRecordSize);
  QCOMPARE(form.model().CurrentFileName, saved.toStdString());
  QVERIFY(QFileInfo(QString::fromStdString(h.StartPath())).isDir());
  QCOMPARE(FolderListing(h.QPathOf("config")), QStringList{QStringLiteral("Start.kvs")});
}

KELVORA_WINDOW_TEST(writer_faults_test, WriterFaultsTest)
#include "writer_faults_test.moc"
