// The window against files no user means as a configuration, start file or
// comment: named pipes, devices, link loops, NUL bytes and 8-bit comments.
// Nothing freezes the window and no byte of a comment is lost.

#include <sys/stat.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <filesystem>

#include "support/form_harness.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::testing;

namespace {

namespace fs = std::filesystem;

// The question the window asks when the memo loses focus after its text changed;
// commentBytesSurviveALoadAndASave expects to see it exactly once.
const QString Question = QStringLiteral("The text was changed. Save now?");

// The three kinds of non-regular file that MakeOddFile can create; Q_DECLARE_METATYPE below lets a
// Kind be used as a QTest data column.
enum class Kind { NamedPipe, DeviceZero, LinkLoop };

// Makes `path` a pipe, a link to /dev/zero or a loop of links.
void MakeOddFile(Kind kind, const std::string& path) {
  switch (kind) {
    // mkfifo returns 0 on success; on failure QCOMPARE records it and returns from this helper.
    case Kind::NamedPipe: QCOMPARE(::mkfifo(path.c_str(), 0600), 0); break;
    // Reading through this link gives an endless stream of zero bytes, so a reader that followed
    // it without checking the file type would never reach an end.
    case Kind::DeviceZero: fs::create_symlink("/dev/zero", path); break;
    case Kind::LinkLoop:
      // Each link names the other, so resolving either path fails with the system's too-many-links
      // error, which the link-loop row expects; create_symlink does not need its target to exist,
      // so this first link dangles until the next line.
      fs::create_symlink(path + ".other", path);
      fs::create_symlink(path, path + ".other");
      break;
  }
}

// Switches PageControl to its second page and then gives the Comment memo focus as a click would,
// so that LeaveMemo can take the focus away again.
void FocusMemo(app::TMainForm& form) {
  Control<QTabWidget>(form, "PageControl")->setCurrentIndex(1);
  Control<QPlainTextEdit>(form, "Comment")->setFocus(Qt::MouseFocusReason);
}

// Taking focus away from the memo is the step that, in these tests, makes the window ask Question
// and write the comment file.
void LeaveMemo(app::TMainForm& form) {
  Control<QLineEdit>(form, "EditDT")->setFocus(Qt::MouseFocusReason);
}

}  // namespace

// Registers Kind with Qt's metatype system so QFETCH can read it from a data row.
Q_DECLARE_METATYPE(Kind)

class HostileFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void openRefusesWhatIsNoRegularFile_data();
  void openRefusesWhatIsNoRegularFile();
  void aStartFileNamingAPipeShowsTheEasySquare();
  void aStartFileThatIsAPipeIsReportedAndKept();
  void aNulInTheStartFileCutsTheNameEverywhere_data();
  void aNulInTheStartFileCutsTheNameEverywhere();
  void commentBytesSurviveALoadAndASave_data();
  void commentBytesSurviveALoadAndASave();
  void aCharacterBeyondLatin1SavesTheCommentAsUtf8();
  void aCommentThatIsAPipeIsReported();
};

// Each row pairs an odd file with the single error text expected: a pipe and a device share one
// message, and a link loop reports the system's link error.
void HostileFilesTest::openRefusesWhatIsNoRegularFile_data() {
  QTest::addColumn<Kind>("kind");
  QTest::addColumn<QString>("error");
  QTest::newRow("named pipe") << Kind::NamedPipe << "Not a regular file.";
  QTest::newRow("device") << Kind::DeviceZero << "Not a regular file.";
  QTest::newRow("link loop") << Kind::LinkLoop << "Too many levels of symbolic links.";
}

// The window stays responsive: the open neither waits for a writer nor
// reads a device, and the model keeps what it had.
void HostileFilesTest::openRefusesWhatIsNoRegularFile() {
  QFETCH(Kind, kind);
  QFETCH(QString, error);
  FormHarness h;
  const std::string good = h.PathOf("good.kvl");
  // A readable configuration named by the start file gives the window a known model and start file
  // to compare against after the failed open.
  WriteConfiguration(SampleModel(), good);
  h.WriteStartFile(good);
  app::TMainForm& form = h.CreateShown();
  // A copy of the model taken before the open, so the check below can tell whether the open
  // replaced it.
  const Model before = form.model();
  const std::string odd = h.PathOf("odd.kvl");
  MakeOddFile(kind, odd);
  // The harness's open dialog answers with the odd path when Open1 asks for a file.
  h.dialogs.openAnswers.push_back(QString::fromStdString(odd));
  Control<QAction>(form, "Open1")->trigger();
  // Exactly one error box, with the row's text.
  QCOMPARE(h.dialogs.errors, QStringList{error});
  QVERIFY(form.model().PosX == before.PosX);
  // A refused open leaves the start file naming the good configuration.
  QCOMPARE(h.StartFileContent(), good);
}

void HostileFilesTest::aStartFileNamingAPipeShowsTheEasySquare() {
  FormHarness h;
  const std::string fifo = h.PathOf("fifo.kvl");
  // Here the start file only names a pipe; the next test makes the start file itself a pipe.
  MakeOddFile(Kind::NamedPipe, fifo);
  h.WriteStartFile(fifo);
  app::TMainForm& form = h.CreateShown();
  // No error box is shown; the window falls back to the easy square, as the name box shows, yet
  // CurrentFileName keeps the pipe's path.
  QVERIFY(h.dialogs.errors.isEmpty());
  QCOMPARE(Control<QLineEdit>(form, "FName")->text(), QStringLiteral("The easy square"));
  QCOMPARE(form.model().CurrentFileName, fifo);
}

void HostileFilesTest::aStartFileThatIsAPipeIsReportedAndKept() {
  FormHarness h;
  // The start file's folder may not exist in a fresh harness, so it is created before the pipe is
  // put there; mkpath also returns true when the folder already exists.
  QVERIFY(QDir().mkpath(QString::fromStdString(fs::path(h.StartPath()).parent_path().string())));
  MakeOddFile(Kind::NamedPipe, h.StartPath());
  h.CreateShown();
  // One error is shown, and the check after it confirms that the pipe is still a pipe and was not
  // replaced by a regular file.
  QCOMPARE(h.dialogs.errors, QStringList{QStringLiteral("Not a regular file.")});
  QVERIFY(fs::is_fifo(h.StartPath()));
}

void HostileFilesTest::aNulInTheStartFileCutsTheNameEverywhere_data() {
  QTest::addColumn<bool>("withComment");
  // The NUL case is run both with a comment file next to the configuration and without one.
  QTest::newRow("with its comment file") << true;
  QTest::newRow("without a comment file") << false;
}

// The configuration opened and the comment name come from the same line:
// the configuration is never loaded as its own comment.
void HostileFilesTest::aNulInTheStartFileCutsTheNameEverywhere() {
  QFETCH(bool, withComment);
  FormHarness h;
  const std::string good = h.PathOf("good.kvl");
  WriteConfiguration(SampleModel(), good);
  // The comment file has the configuration's name with .txt in place of .kvl, as ring.txt does for
  // ring.kvl below.
  if (withComment) FormHarness::WriteBytes(h.PathOf("good.txt"), "its comment\r\n");
  // std::string(1, '\0') puts a real zero byte into the start file, followed by junk that must not
  // become part of either the configuration name or the comment name.
  h.WriteStartFile(good + std::string(1, '\0') + "abcd");
  app::TMainForm& form = h.CreateShown();
  QVERIFY(h.dialogs.errors.isEmpty());
  // The opened name is exactly the good path, with no NUL byte or trailing junk.
  QCOMPARE(form.model().CurrentFileName, good);
  // With a comment file the memo shows its text without the CRLF; without one it shows "No
  // Comment".
  QCOMPARE(Control<QPlainTextEdit>(form, "Comment")->toPlainText(),
           withComment ? QStringLiteral("its comment") : QStringLiteral("No Comment"));
  // CommentChanged is set only when a comment was actually loaded.
  QCOMPARE(form.state().CommentChanged, withComment);
}

void HostileFilesTest::commentBytesSurviveALoadAndASave_data() {
  QTest::addColumn<QByteArray>("bytes");
  // The literals are split so that a hex escape stops where it should: written as one literal,
  // "\xB0C" would be read as a single escape. The rows cover valid UTF-8, plain Latin-1, C1 bytes
  // with 0xFF, a mix of the two and leading empty lines.
  QTest::newRow("UTF-8") << QByteArray("Gr\xC3\xB6\xC3\x9F" "e 25\xC2\xB0" "C\r\n");
  QTest::newRow("Latin-1") << QByteArray("Gr\xF6\xDF" "e 25\xB0" "C\r\n");
  QTest::newRow("Latin-1 no-break space and C1 bytes")
      << QByteArray("a\xA0" "b\x85\x9F" "c\r\n\xFF\r\n");
  QTest::newRow("UTF-8 no-break space") << QByteArray("a\xC2\xA0" "b\r\nsecond\r\n");
  QTest::newRow("mostly UTF-8 with one stray byte") << QByteArray("\xC3\xB6 \xF6\r\n");
  QTest::newRow("empty lines first") << QByteArray("\r\n\r\nthird\r\n");
}

// Loading marks the memo changed, so leaving it asks; Yes writes the bytes
// that were read.
void HostileFilesTest::commentBytesSurviveALoadAndASave() {
  QFETCH(QByteArray, bytes);
  FormHarness h;
  const std::string ring = h.PathOf("ring.kvl");
  WriteConfiguration(SampleModel(), ring);
  FormHarness::WriteBytes(h.PathOf("ring.txt"), bytes);
  h.WriteStartFile(ring);
  app::TMainForm& form = h.CreateShown();
  // Loading alone sets CommentChanged, so leaving the memo asks Question even though no key was
  // typed.
  QVERIFY(form.state().CommentChanged);
  FocusMemo(form);
  // Yes is queued before the memo loses focus, because the question is asked at that moment.
  h.dialogs.confirmAnswers.push_back(true);
  LeaveMemo(form);
  QCOMPARE(h.dialogs.questions, QStringList{Question});
  // The saved file equals the bytes that were read, whatever their encoding.
  QCOMPARE(FormHarness::ReadBytes(h.PathOf("ring.txt")), bytes);
}

void HostileFilesTest::aCharacterBeyondLatin1SavesTheCommentAsUtf8() {
  FormHarness h;
  const std::string ring = h.PathOf("ring.kvl");
  WriteConfiguration(SampleModel(), ring);
  // A Latin-1 comment with no line ending.
  FormHarness::WriteBytes(h.PathOf("ring.txt"), "Gr\xF6\xDF" "e");
  h.WriteStartFile(ring);
  app::TMainForm& form = h.CreateShown();
  FocusMemo(form);
  auto* memo = Control<QPlainTextEdit>(form, "Comment");
  memo->moveCursor(QTextCursor::End);
  // U+20AC has no Latin-1 byte, so the comment can no longer be written back as Latin-1.
  memo->insertPlainText(QString(QChar(0x20AC)));  // a euro sign, typed or pasted
  h.dialogs.confirmAnswers.push_back(true);
  LeaveMemo(form);
  // The whole text is rewritten in UTF-8, including the two letters that were single Latin-1
  // bytes, and a CRLF is added at the end although the file had none.
  QCOMPARE(FormHarness::ReadBytes(h.PathOf("ring.txt")),
           QByteArray("Gr\xC3\xB6\xC3\x9F" "e\xE2\x82\xAC\r\n"));
}

void HostileFilesTest::aCommentThatIsAPipeIsReported() {
  FormHarness h;
  const std::string ring = h.PathOf("ring.kvl");
  WriteConfiguration(SampleModel(), ring);
  // The configuration is readable, but its comment file is a pipe.
  MakeOddFile(Kind::NamedPipe, h.PathOf("ring.txt"));
  h.WriteStartFile(ring);
  h.CreateShown();
  // A comment error carries the "Cannot open file <path>: " prefix, while the configuration errors
  // above carry the reason alone.
  QCOMPARE(h.dialogs.errors,
           QStringList{QString::fromStdString("Cannot open file " + h.PathOf("ring.txt") +
                                              ": Not a regular file.")});
}

KELVORA_WINDOW_TEST(hostile_files_test, HostileFilesTest)
#include "hostile_files_test.moc"
