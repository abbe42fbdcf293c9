// Every writer of the window refuses a target the user may not write:
// Save, Save As, the zero-velocity save, the editor's OK and Save As and
// the comment. The error box says "File access denied.", the file keeps its
// bytes and the folder gains no temporary file. Root is checked with a file
// that has no write bit at all; the unprivileged user, in a child process
// that has given up root, with a file owned by root in a folder anyone may
// write (so that only the file's own permission stands in the way).

#include <QDir>
#include <QFile>
#include <QTest>
#include <cstdio>
#include <sys/stat.h>

#include "common/as_nobody.h"
#include "support/editor_test_model.h"
#include "support/form_harness.h"
#include "support/window_test_registry.h"
#include "support/window_writers.h"

using namespace kelvora;
using namespace kelvora::testing;

namespace {

const QByteArray OldBytes("a protected file, which must survive");

enum class User { RootNoWriteBit, NobodyOnRootsFile };

}  // namespace

Q_DECLARE_METATYPE(User)

namespace {

// What went wrong, or an empty text when the refusal was complete.
QString Mismatch(const FormHarness& h, const QString& target, const QString& folder,
                 const QStringList& before, const std::string& startBefore) {
  if (h.dialogs.errors != QStringList{QStringLiteral("File access denied.")}) {
    return QStringLiteral("errors shown: [%1]").arg(h.dialogs.errors.join(QStringLiteral(" | ")));
  }
  if (FormHarness::ReadBytes(target.toStdString()) != OldBytes) return QStringLiteral("target changed");
  if (FolderListing(folder) != before) {
    return QStringLiteral("folder now holds: %1").arg(FolderListing(folder).join(QLatin1Char(' ')));
  }
  if (h.StartFileContent() != startBefore) return QStringLiteral("start file changed");
  return QString();
}

}  // namespace

class WriteProtectedTargetsTest : public QObject {
  Q_OBJECT

 private slots:
  void everyWriterRefusesAProtectedTarget_data();
  void everyWriterRefusesAProtectedTarget();
};

void WriteProtectedTargetsTest::everyWriterRefusesAProtectedTarget_data() {
  QTest::addColumn<Writer>("writer");
  QTest::addColumn<User>("user");
  const std::pair<const char*, Writer> writers[] = {
      {"Save", Writer::Save},           {"Save As", Writer::SaveAs},
      {"zero velocity", Writer::ZeroVelocity}, {"editor OK", Writer::EditorOk},
      {"editor Save As", Writer::EditorSaveAs}, {"comment", Writer::Comment}};
  const std::pair<const char*, User> users[] = {{"root, mode 0444", User::RootNoWriteBit},
                                                {"nobody, root's 0644 file", User::NobodyOnRootsFile}};
  for (const auto& [writerName, writer] : writers) {
    for (const auto& [userName, user] : users) {
      QTest::addRow("%s, %s", writerName, userName) << writer << user;
    }
  }
}

void WriteProtectedTargetsTest::everyWriterRefusesAProtectedTarget() {
  QFETCH(Writer, writer);
  QFETCH(User, user);
  if (!CanActAsNobody()) QSKIP("needs root to set up the owners and modes");
  FormHarness h;
  h.StartOn(SampleModel(), "opened.kvl");
  app::TMainForm& form = h.CreateShown();

  const QString folder = h.QPathOf("out");
  QVERIFY(QDir().mkpath(folder));
  const QString config = folder + "/target.kvl";
  const QString target = WriterTarget(writer, config);
  FormHarness::WriteBytes(target.toStdString(), OldBytes);
  if (user == User::RootNoWriteBit) {
    QCOMPARE(::chmod(target.toLocal8Bit().constData(), 0444), 0);
  } else {
    // The user reaches the folder and may create files in it; only the
    // target itself, root's, is closed to them.
    QCOMPARE(::chmod(QFile::encodeName(h.QPathOf(QString())).constData(), 0755), 0);
    QCOMPARE(::chmod(folder.toLocal8Bit().constData(), 0777), 0);
    QCOMPARE(::chmod(target.toLocal8Bit().constData(), 0644), 0);
  }
  const QStringList before = FolderListing(folder);
  const std::string startBefore = h.StartFileContent();

  if (user == User::RootNoWriteBit) {
    RunWriter(h, form, writer, config);
    QCOMPARE(Mismatch(h, target, folder, before, startBefore), QString());
    return;
  }
  const int status = ExitStatusAsNobody([&] {
    RunWriter(h, form, writer, config);
    const QString mismatch = Mismatch(h, target, folder, before, startBefore);
    if (mismatch.isEmpty()) return 0;
    std::fprintf(stderr, "as nobody: %s\n", qPrintable(mismatch));
    return 1;
  });
  QCOMPARE(status, 0);
}

KELVORA_WINDOW_TEST(write_protected_targets_test, WriteProtectedTargetsTest)
#include "write_protected_targets_test.moc"
