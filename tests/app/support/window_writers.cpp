/*
 * Drives each file-writing command of the main window as a user would, so that one data-driven
 * test can aim them all at the same target. Most writers get their target from a queued save
 * dialog answer, while Save and the comment writer get it from the model's current file name. The
 * editor writers queue their step before New opens the editor modally, and WriterTarget maps a
 * writer to the file it produces.
 */
#include "window_writers.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QToolButton>

#include "app/editor/edit_dialog.h"
#include "app/panels/comment_memo.h"
#include "editor_test_model.h"
#include "kelvora/comment_file.h"

namespace kelvora::testing {

namespace {

// Clicks a button of the editor once it has opened, then closes it as the
// user would after an error.
void InEditorPress(app::TMainForm& form, const char* button) {
  // Queued before the trigger below, since New blocks in the editor's modal loop until this step
  // closes it.
  app::testing::WhenEditorOpens(form, [button](app::TEditDlg& editor) {
    editor.findChild<QPushButton*>(QString::fromLatin1(button))->click();
    // A press that succeeded has already closed the editor; only one left open by a failed save
    // needs Cancel.
    if (editor.isVisible()) editor.findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
  });
  Control<QAction>(form, "New1")->trigger();
}

}  // namespace

void RunWriter(FormHarness& h, app::TMainForm& form, Writer writer, const QString& config) {
  switch (writer) {
    case Writer::Save:
      // Save writes to the current file name without asking, so the target is set on the model
      // directly.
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
      // The comment writer asks a question before writing; true answers it Yes.
      h.dialogs.confirmAnswers.push_back(true);
      auto* memo = Control<app::CommentMemo>(form, "Comment");
      memo->setPlainText(QStringLiteral("a changed comment"));
      // Emitting exited stands for the user leaving the memo, which is when the comment is
      // written.
      emit memo->exited();
      break;
    }
  }
}

QString WriterTarget(Writer writer, const QString& config) {
  // Every writer but Comment writes the configuration itself; Comment writes the file
  // CommentFileName gives for it.
  if (writer != Writer::Comment) return config;
  return QString::fromStdString(CommentFileName(config.toStdString()));
}

QStringList FolderListing(const QString& folder) {
  // Hidden entries are listed too, and sorting by name lets two listings compare directly.
  return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

}  // namespace kelvora::testing
