// Values typed into the editor survive whatever the desktop does to the
// dialog while a modal question is open over it: an expose of the editor
// (a completion list or another window closing over it) must not reload the
// boxes from the model. Only showing the editor and the program's own
// changes of the model reload them.

#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QMenu>
#include <QExposeEvent>
#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstring>
#include <functional>
#include <memory>

#include "app/editor/edit_dialog.h"
#include "app/platform/dialogs.h"
#include "app/platform/locale_text.h"
#include "support/file_bytes.h"
#include "support/editor_test_model.h"
#include "support/real_dialogs.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::app;
using namespace kelvora::app::testing;
using kelvora::testing::WhenModal;

namespace {

// The window system repaints the whole dialog, as it does when a window
// that covered it goes away.
void ExposeAgain(QWidget& dialog) {
  QWindow* window = dialog.windowHandle();
  QExposeEvent expose{QRegion(QRect(QPoint(0, 0), window->size()))};
  QCoreApplication::sendEvent(window, &expose);
  QCoreApplication::processEvents();
}

void Touch(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot create %s", qPrintable(path));
}

constexpr int ParamOffset = 10;

}  // namespace

class EditorTypedValuesTest : public QObject, public EditorFixture {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;

  QString PathIn(const QString& name) const { return dir_->filePath(name); }
  void TypeNewValues() {
    Box("EditDT")->setText(Typed("0.005"));
    Box("EditA1")->setText(Typed("7.5"));
    Box("EditG3")->setText(Typed("-2.5"));
  }
  void VerifyFileHoldsTypedValues(const QString& path) {
    const QByteArray bytes = FileBytes(path);
    QCOMPARE(bytes.mid(0, 10), BytesOf(ReadNumber(Typed("0.005"))));
    QCOMPARE(bytes.mid(ParamOffset, 10), BytesOf(ReadNumber(Typed("7.5"))));
    QCOMPARE(bytes.mid(ParamOffset + 10 * (ParamCount - 1), 10), BytesOf(ReadNumber(Typed("-2.5"))));
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    MakeEditor(PathIn(QStringLiteral("Start.kvs")).toStdString());
  }
  void cleanup() {
    dlg_.reset();
    dir_.reset();
  }

  // An expose while the save dialog of "OK" or "Save As" is open.
  void exposeDuringSaveDialogKeepsTypedValues_data() {
    QTest::addColumn<QString>("button");
    QTest::addRow("OK") << QStringLiteral("OKBtn");
    QTest::addRow("Save As") << QStringLiteral("Saveas");
  }
  void exposeDuringSaveDialogKeepsTypedValues() {
    QFETCH(QString, button);
    Open();
    TypeNewValues();
    const QString path = PathIn(QStringLiteral("typed.kvl"));
    dialogs_.saveAnswers = {path};
    dialogs_.whileOpen = [this] { ExposeAgain(*dlg_); };
    Press(button);
    QCOMPARE(dialogs_.errors, QStringList());
    VerifyFileHoldsTypedValues(path);
    QCOMPARE(model_.Dt, ReadNumber(Typed("0.005")));
  }

  // Closing the error box of a failed "&Yes" uncovers the editor: the typo
  // the user wants to mend is still there, and so are the other fields.
  void exposeAfterFailedSubmitKeepsTheTypo() {
    Open();
    Box("EditX")->setText(QStringLiteral("1x5"));
    Box("EditDT")->setText(Typed("0.005"));
    dialogs_.whileOpen = [this] { ExposeAgain(*dlg_); };
    Press("Submit");
    QCOMPARE(dialogs_.errors.size(), 1);
    ExposeAgain(*dlg_);
    QCOMPARE(Box("EditX")->text(), QStringLiteral("1x5"));
    QCOMPARE(Box("EditDT")->text(), Typed("0.005"));
  }

  // Showing the editor again, and the program's own change of the model,
  // still bring the model's values into the boxes.
  void showingAndSubmittingReload() {
    Open();
    Box("EditDT")->setText(Typed("0.005"));
    Box("EditY")->setText(QStringLiteral("12"));
    dlg_->hide();
    model_.Dt = 0.25L;
    Open();
    QCOMPARE(Box("EditDT")->text(), NumberText(0.25L));
    QCOMPARE(Box("EditY")->text(), NumberText(-2));
    Box("EditY")->setText(Typed("12.50"));
    Press("Submit");
    QCOMPARE(model_.PosY[1], 12.5L);
    QCOMPARE(Box("EditY")->text(), NumberText(12.5L));
  }

  // The box's own right-click menu: "Paste" puts the clipboard's number into
  // the box, the menu closes over the editor, and the pasted text stays and
  // is what OK saves.
  void pasteMenuKeepsThePastedText() {
    Open();
    QGuiApplication::clipboard()->setText(Typed("0.0075"));
    QLineEdit* box = Box("EditDT");
    box->setFocus();
    box->selectAll();
    bool pasted = false;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      poll.stop();
      for (QAction* action : menu->actions()) {
        if (action->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("Paste"))) {
          action->trigger();
          pasted = true;
        }
      }
      menu->close();
    });
    poll.start();
    const QPoint inside(5, 5);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, inside, box->mapToGlobal(inside));
    QCoreApplication::sendEvent(box, &menuEvent);
    QTRY_VERIFY(pasted);
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    ExposeAgain(*dlg_);
    QCOMPARE(box->text(), Typed("0.0075"));
    const QString path = PathIn(QStringLiteral("pasted.kvl"));
    dialogs_.saveAnswers = {path};
    Press("OKBtn");
    QCOMPARE(model_.Dt, ReadNumber(Typed("0.0075")));
    QCOMPARE(FileBytes(path).mid(0, 10), BytesOf(ReadNumber(Typed("0.0075"))));
  }

  // Qt's own file dialog with its completion list dropping over the editor:
  // the first letter matches two files, the list pops up and closes again
  // before the name is accepted.
  void realFileDialogWithCompletionKeepsTypedValues() {
    Touch(PathIn(QStringLiteral("alpha.kvl")));
    Touch(PathIn(QStringLiteral("apple.kvl")));
    QDir::setCurrent(dir_->path());
    QtDialogs realDialogs;
    Model model = EditorTestModel();
    TEditDlg editor(model, realDialogs, PathIn(QStringLiteral("Start.kvs")).toStdString());
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    BoxOf(editor, QStringLiteral("EditDT"))->setText(Typed("0.005"));
    BoxOf(editor, QStringLiteral("EditA1"))->setText(Typed("7.5"));
    BoxOf(editor, QStringLiteral("EditG3"))->setText(Typed("-2.5"));

    bool popupShown = false;
    bool popupClosed = false;
    WhenModal<QFileDialog>([&](QFileDialog& fileDialog) {
      auto* name = fileDialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      auto* list = fileDialog.findChild<QListView*>(QStringLiteral("listView"));
      if (name == nullptr || list == nullptr) return fileDialog.reject();
      // The folder is read in the background; completion needs its names.
      if (!QTest::qWaitFor([list] { return list->model()->rowCount(list->rootIndex()) >= 2; })) {
        return fileDialog.reject();
      }
      fileDialog.activateWindow();
      if (!QTest::qWaitForWindowActive(&fileDialog)) return fileDialog.reject();
      name->setFocus();
      QTest::keyClicks(name, QStringLiteral("a"));
      QAbstractItemView* popup = name->completer() ? name->completer()->popup() : nullptr;
      popupShown = popup != nullptr && QTest::qWaitFor([popup] { return popup->isVisible(); });
      QTest::keyClicks(name, QStringLiteral("mber"));
      popupClosed = QTest::qWaitFor([popup] { return popup == nullptr || !popup->isVisible(); });
      // The offscreen platform does not repaint a window that a closing
      // one uncovers; the desktop does, so the test does it here.
      ExposeAgain(editor);
      QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("Saveas")), Qt::LeftButton);
    QVERIFY(popupShown);
    QVERIFY(popupClosed);
    const QString path = PathIn(QStringLiteral("amber.kvl"));
    QVERIFY(QFile::exists(path));
    VerifyFileHoldsTypedValues(path);
    QCOMPARE(BoxOf(editor, QStringLiteral("EditDT"))->text(), Typed("0.005"));
  }

  // Qt's own error box after a failed "&Yes", closed with Enter.
  void realErrorBoxKeepsTheTypo() {
    QtDialogs realDialogs;
    Model model = EditorTestModel();
    TEditDlg editor(model, realDialogs, PathIn(QStringLiteral("Start.kvs")).toStdString());
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    BoxOf(editor, QStringLiteral("EditX"))->setText(QStringLiteral("1x5"));
    QString shown;
    WhenModal<QMessageBox>([&](QMessageBox& box) {
      shown = box.text();
      box.accept();
    });
    QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("Submit")), Qt::LeftButton);
    QTest::qWait(50);
    ExposeAgain(editor);
    QCOMPARE(shown, QStringLiteral("'1x5' is not a valid floating point value."));
    QCOMPARE(BoxOf(editor, QStringLiteral("EditX"))->text(), QStringLiteral("1x5"));
  }
};

KELVORA_WINDOW_TEST(editor_typed_values_test, EditorTypedValuesTest)
#include "editor_typed_values_test.moc"
