// Every question the main window asks, answered through Qt's own dialogs
// (not the native ones) as a user would: the file dialogs of Open, Save As
// and the zero-velocity save, the comment's question, the error box and
// the information box. The other window tests answer through a scripted
// double; these show that the real dialogs return what the window needs.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QToolButton>

#include "app/panels/comment_memo.h"
#include "app/platform/dialogs.h"
#include "kelvora/comment_file.h"
#include "support/form_harness.h"
#include "support/real_dialogs.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::testing;

// Each test gets a fresh FormHarness from init and loses it in cleanup, so the files one test
// writes do not reach the next, while real_ answers every question through Qt's own dialogs.
class RealDialogsTest : public QObject {
  Q_OBJECT

 private:
  // Owned by this object: created in init, deleted in cleanup, and null between tests.
  FormHarness* h_ = nullptr;
  app::QtDialogs real_;

  // Stores SampleModel as opened.kvl and names it as the start configuration, then shows a window
  // that asks through real_; files a test needs besides opened.kvl are written before this call.
  app::TMainForm& Window() {
    h_->StartOn(SampleModel(), QStringLiteral("opened.kvl"));
    // Makes the harness folder the current directory, so the bare names typed in these tests are
    // expected to end up there.
    QDir::setCurrent(h_->QPathOf(QString()));
    return h_->CreateShownWith(real_);
  }

 private slots:
  void init() { h_ = new FormHarness; }
  void cleanup() {
    delete h_;
    h_ = nullptr;
  }

  void openTakesTheTypedName() {
    Model other = SampleModel();
    other.Dt = 0.25L;
    WriteConfiguration(other, h_->PathOf(QStringLiteral("other.kvl")));
    app::TMainForm& form = Window();
    TypeIntoNextFileDialog(QStringLiteral("other"));  // the extension is added
    Control<QAction>(form, "Open1")->trigger();
    // Open takes the typed name as the model's file name, loads its Dt of 0.25, and records the
    // path as the start file's content.
    QCOMPARE(QString::fromStdString(form.model().CurrentFileName), h_->QPathOf("other.kvl"));
    QCOMPARE(form.model().Dt, 0.25L);
    QCOMPARE(h_->StartFileContent(), h_->PathOf(QStringLiteral("other.kvl")));
  }

  void saveAsWritesTheTypedName() {
    app::TMainForm& form = Window();
    TypeIntoNextFileDialog(QStringLiteral("copy.kvl"));
    Control<QAction>(form, "Saveas1")->trigger();
    QCOMPARE(QString::fromStdString(form.model().CurrentFileName), h_->QPathOf("copy.kvl"));
    const Model saved = StoredModel(h_->PathOf(QStringLiteral("copy.kvl")));
    QCOMPARE(saved.Dt, form.model().Dt);
    QCOMPARE(saved.PosX[1], form.model().PosX[1]);
  }

  // The Null00 button asks for a name through the save dialog, and both the written file and the
  // window's own model then hold taon 1's velocity as zero.
  void zeroVelocitySaveWritesTheTypedName() {
    app::TMainForm& form = Window();
    TypeIntoNextFileDialog(QStringLiteral("still.kvl"));
    Control<QToolButton>(form, "Null00")->click();
    const Model still = StoredModel(h_->PathOf(QStringLiteral("still.kvl")));
    QCOMPARE(still.VelX[1], 0.0L);
    QCOMPARE(form.model().VelX[1], 0.0L);
  }

  // Changing the memo and then emitting exited raises the question; answering Yes writes the text
  // into the comment file that CommentFileName derives from opened.kvl.
  void commentQuestionAnsweredYesSaves() {
    app::TMainForm& form = Window();
    QString asked;
    AnswerNextMessageBox(QMessageBox::Yes, &asked);
    auto* memo = Control<app::CommentMemo>(form, "Comment");
    memo->setPlainText(QStringLiteral("seen through a real question"));
    emit memo->exited();
    QCOMPARE(asked, QStringLiteral("The text was changed. Save now?"));
    const QString comment =
        QString::fromStdString(CommentFileName(h_->PathOf(QStringLiteral("opened.kvl"))));
    QVERIFY(FormHarness::ReadBytes(comment.toStdString()).contains("seen through a real question"));
  }

  // A nine-byte file is too short to be read as a configuration, so Open stops and the error box
  // shows the reader's reason.
  void errorBoxShowsTheReason() {
    FormHarness::WriteBytes(h_->PathOf(QStringLiteral("short.kvl")), QByteArray("too short"));
    app::TMainForm& form = Window();
    QString shown;
    TypeIntoNextFileDialog(QStringLiteral("short.kvl"));
    AnswerNextMessageBox(QMessageBox::Ok, &shown);
    Control<QAction>(form, "Open1")->trigger();
    QCOMPARE(shown, QStringLiteral("Read beyond end of file."));
  }

  // Daons1 reads the start file again; once that file is removed, an information box reports it
  // instead.
  void informationBoxWhenTheStartFileIsGone() {
    app::TMainForm& form = Window();
    QVERIFY(QFile::remove(QString::fromStdString(h_->StartPath())));
    QString shown;
    AnswerNextMessageBox(QMessageBox::Ok, &shown);
    Control<QAction>(form, "Daons1")->trigger();
    QCOMPARE(shown, QStringLiteral("The start File not found."));
  }
};

KELVORA_WINDOW_TEST(real_dialogs_test, RealDialogsTest)
#include "real_dialogs_test.moc"
