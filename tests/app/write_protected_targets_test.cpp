// Every writer of the window refuses a target the user may not write:
// Save, Save As, the zero-velocity save, the editor's OK and Save As and
// the comment. The error box says "File access denied.", the file keeps its
// bytes and the folder gains no temporary file. Root is checked with a file
// that has no write bit at all; the unprivileged user, in a child process
// that has given up root, with a file owned by root in a folder anyone may
// write (so that only the file's own permission stands in the way).

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <cstdio>
#include <sys/stat.h>

#include "app/editor/edit_dialog.h"
#include "app/panels/comment_memo.h"
#include "common/as_nobody.h"
#include "kelvora/comment_file.h"
#include "support/editor_test_model.h"
#include "support/form_harness.h"

using namespace kelvora;
using namespace kelvora::testing;
using kelvora::app::testing::WhenEditorOpens;

namespace {

const QByteArray OldBytes("a protected file, which must survive");

enum class Writer { Save, SaveAs, ZeroVelocity, EditorOk, EditorSaveAs, Comment };
enum class User { RootNoWriteBit, NobodyOnRootsFile };

}  // namespace

Q_DECLARE_METATYPE(Writer)
Q_DECLARE_METATYPE(User)

namespace {

QStringList Listing(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Clicks a button of the editor once it has opened, then closes it as the
// user would after an error.
void InEditorPress(app::TMainForm& form, const char* button) {
  WhenEditorOpens(form, [button](app::TEditDlg& editor) {
    editor.findChild<QPushButton*>(QString::fromLatin1(button))->click();
    if (editor.isVisible()) editor.findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
  });
  Control<QAction>(form, "New1")->trigger();
}

// Gives the command of `writer` the configuration path `config`.
void RunWriter(FormHarness& h, app::TMainForm& form, Writer writer, const QString& config) {
  switch (writer) {
    case Writer::Save:
      form.model().CurrentFileName = config.toStdString();
      Control<QAction>(form, "Save1")->trigger();
      break;
    case Writer::SaveAs:
      h.dialogs.saveAnswers.push_back(config);
      Control<QAction>(form, "Saveas1")->trigger();
      break;
    case Writer::ZeroVelocity:
      h.dialogs.saveAnswers.push_back(config);
      Control<QToolButton>(form, "Null00")->click();
      break;
    case Writer::EditorOk:
      h.dialogs.saveAnswers.push_back(config);
      InEditorPress(form, "OKBtn");
      break;
    case Writer::EditorSaveAs:
      h.dialogs.saveAnswers.push_back(config);
      InEditorPress(form, "Saveas");
      break;
    case Writer::Comment: {
      form.model().CurrentFileName = config.toStdString();
      h.dialogs.confirmAnswers.push_back(true);
      auto* memo = Control<app::CommentMemo>(form, "Comment");
      memo->setPlainText(QStringLiteral("a changed comment"));
      emit memo->exited();
      break;
    }
  }
}

// What went wrong, or an empty text when the refusal was complete.
QString Mismatch(const FormHarness& h, const QString& target, const QString& folder,
                 const QStringList& before, const std::string& startBefore) {
  if (h.dialogs.errors != QStringList{QStringLiteral("File access denied.")}) {
    return QStringLiteral("errors shown: [%1]").arg(h.dialogs.errors.join(QStringLiteral(" | ")));
  }
  if (FormHarness::ReadBytes(target.toStdString()) != OldBytes) return QStringLiteral("target changed");
  if (Listing(folder) != before) {
    return QStringLiteral("folder now holds: %1").arg(Listing(folder).join(QLatin1Char(' ')));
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
  const QString target = writer == Writer::Comment
                             ? QString::fromStdString(CommentFileName(config.toStdString()))
                             : config;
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
  const QStringList before = Listing(folder);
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

QTEST_MAIN(WriteProtectedTargetsTest)
#include "write_protected_targets_test.moc"
