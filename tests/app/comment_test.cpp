// The comment memo: loading, the question when it is left, and on close.

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

#include "support/form_harness.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::testing;

namespace {

// The question asked when the memo is left or the window closed with a changed comment; tests
// compare the harness's recorded questions against it.
const QString Question = QStringLiteral("The text was changed. Save now?");

// A window with ring.kvl opened, its comment loaded and the memo in view.
struct CommentedWindow {
  // Writes ring.kvl and a ring.txt comment ending in CRLF, and names ring.kvl in the start file so
  // the window loads both when created; the memo then holds "old text" without the line ending. An
  // inactive window only warns.
  explicit CommentedWindow(FormHarness& harness) : h(harness) {
    const std::string path = h.PathOf("ring.kvl");
    WriteConfiguration(SampleModel(), path);
    FormHarness::WriteBytes(h.PathOf("ring.txt"), "old text\r\n");
    h.WriteStartFile(path);
    form = &h.CreateShown();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form)) qWarning("window not active");
    // Index 1 of PageControl is the page with the memo, so switching to it puts the memo in view.
    Control<QTabWidget>(*form, "PageControl")->setCurrentIndex(1);
    memo = Control<QPlainTextEdit>(*form, "Comment");
  }
  void EnterMemo() { memo->setFocus(Qt::MouseFocusReason); }
  // Leaving is done by giving EditDT the focus, which takes it from the memo.
  void LeaveMemo() { Control<QLineEdit>(*form, "EditDT")->setFocus(Qt::MouseFocusReason); }

  FormHarness& h;
  app::TMainForm* form = nullptr;
  QPlainTextEdit* memo = nullptr;
};

}  // namespace

class CommentTest : public QObject {
  Q_OBJECT

 private slots:
  void leavingAfterALoadAsksOnce();
  void yesRewritesTheCommentFile();
  void typingAsksAgain();
  void openWithoutCommentKeepsTheText();
  void closingWithAnUnsavedChangeAsks_data();
  void closingWithAnUnsavedChangeAsks();
  void closingWithoutTheMemoAsksNothing();
};

void CommentTest::leavingAfterALoadAsksOnce() {
  FormHarness h;
  CommentedWindow w(h);
  QCOMPARE(w.memo->toPlainText(), QStringLiteral("old text"));
  w.EnterMemo();
  w.LeaveMemo();
  QCOMPARE(h.dialogs.questions, QStringList{Question});
  // Loading the comment counts as a change, so the first leave asks with nothing typed; once
  // answered the flag is clear and later leaves stay silent.
  QVERIFY(!w.form->state().CommentChanged);
  // Answered No: the file stays, and leaving again asks nothing.
  QCOMPARE(FormHarness::ReadBytes(h.PathOf("ring.txt")), QByteArray("old text\r\n"));
  w.EnterMemo();
  w.LeaveMemo();
  QCOMPARE(h.dialogs.questions.size(), 1);
}

void CommentTest::yesRewritesTheCommentFile() {
  FormHarness h;
  CommentedWindow w(h);
  w.EnterMemo();
  w.memo->setPlainText(QStringLiteral("line one\nline two\n"));
  h.dialogs.confirmAnswers.push_back(true);
  w.LeaveMemo();
  QCOMPARE(FormHarness::ReadBytes(h.PathOf("ring.txt")), QByteArray("line one\r\nline two\r\n"));
  // Yes writes the memo with each LF turned into CRLF, and the configuration's file name stays as
  // it was.
  QCOMPARE(w.form->model().CurrentFileName, h.PathOf("ring.kvl"));
}

void CommentTest::typingAsksAgain() {
  FormHarness h;
  CommentedWindow w(h);
  w.EnterMemo();
  w.LeaveMemo();
  w.EnterMemo();
  QTest::keyClicks(w.memo, QStringLiteral("abc"));
  QVERIFY(w.form->state().CommentChanged);
  h.dialogs.confirmAnswers.push_back(true);
  w.LeaveMemo();
  QCOMPARE(h.dialogs.questions.size(), 2);
  QVERIFY(FormHarness::ReadBytes(h.PathOf("ring.txt")).contains("abc"));
}

void CommentTest::openWithoutCommentKeepsTheText() {
  FormHarness h;
  CommentedWindow w(h);
  const std::string other = h.PathOf("plain.kvl");
  WriteConfiguration(SampleModel(), other);
  h.dialogs.openAnswers.push_back(QString::fromStdString(other));
  Control<QAction>(*w.form, "Open1")->trigger();
  // plain.kvl has no plain.txt beside it, so the memo keeps the earlier text instead of being
  // cleared.
  QCOMPARE(w.memo->toPlainText(), QStringLiteral("old text"));
}

void CommentTest::closingWithAnUnsavedChangeAsks_data() {
  QTest::addColumn<bool>("answer");
  QTest::newRow("Yes saves") << true;
  QTest::newRow("No discards") << false;
}

void CommentTest::closingWithAnUnsavedChangeAsks() {
  QFETCH(bool, answer);
  FormHarness h;
  CommentedWindow w(h);
  w.EnterMemo();
  w.LeaveMemo();  // the load's change is dealt with
  w.EnterMemo();
  QTest::keyClicks(w.memo, QStringLiteral("new"));
  h.dialogs.confirmAnswers.push_back(answer);
  QVERIFY(w.form->close());
  // Two questions: one from leaving after the load, one from the close after typing; the close
  // goes ahead whether the answer saves or discards.
  QCOMPARE(h.dialogs.questions, (QStringList{Question, Question}));
  QCOMPARE(FormHarness::ReadBytes(h.PathOf("ring.txt")).contains("new"), answer);
}

// The memo is never entered, so even the load's change raises no question on close, unlike leaving
// it in the first test.
void CommentTest::closingWithoutTheMemoAsksNothing() {
  FormHarness h;
  CommentedWindow w(h);
  w.LeaveMemo();
  QVERIFY(w.form->close());
  QVERIFY(h.dialogs.questions.isEmpty());
}

KELVORA_WINDOW_TEST(comment_test, CommentTest)
#include "comment_test.moc"
