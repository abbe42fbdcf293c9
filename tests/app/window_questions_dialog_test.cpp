// The window's newer questions through Qt's own dialogs, answered as a
// user would: "Save changes to <name>?", Save As over an existing file,
// and the error box of a parameter box left by a mouse click elsewhere,
// which must come up once and not again when its own opening moves the
// focus.

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/platform/dialogs.h"
#include "app/platform/locale_text.h"
#include "support/form_harness.h"
#include "support/real_dialogs.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::testing;

namespace {

// Qt's dialogs, counting the error boxes asked for. Only the first opens
// for real, so that a box asked for again fails the test instead of
// waiting for an answer nobody gives.
class CountingDialogs : public app::QtDialogs {
 public:
  void Error(QWidget* parent, const QString& text) override {
    shown << text;
    if (shown.size() == 1) QtDialogs::Error(parent, text);
  }
  QStringList shown;
};

}  // namespace

class WindowQuestionsDialogTest : public QObject {
  Q_OBJECT

 private:
  FormHarness* h_ = nullptr;
  CountingDialogs real_;

  app::TMainForm& Window() {
    h_->StartOn(SampleModel(), QStringLiteral("opened.kvl"));
    QDir::setCurrent(h_->QPathOf(QString()));
    app::TMainForm& form = h_->CreateShownWith(real_);
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form)) qWarning("window not active");
    return form;
  }

  static void Change(app::TMainForm& form) {
    auto* box = Control<QLineEdit>(form, "EditB2");
    box->setFocus(Qt::MouseFocusReason);
    box->setText(app::NumberText(7.25L));
    QTest::keyClick(box, Qt::Key_Tab);
  }

 private slots:
  void init() {
    h_ = new FormHarness;
    real_.shown.clear();
  }
  void cleanup() {
    delete h_;
    h_ = nullptr;
  }

  void saveChangesQuestionCancelsThenDiscards() {
    app::TMainForm& form = Window();
    const QByteArray fileBefore = FormHarness::ReadBytes(h_->PathOf("opened.kvl"));
    Change(form);
    QString asked;
    AnswerNextMessageBox(QMessageBox::Cancel, &asked);
    Control<QAction>(form, "Exit1")->trigger();
    QCOMPARE(asked, QStringLiteral("Save changes to opened.kvl?"));
    QVERIFY(form.isVisible());
    QCOMPARE(form.windowTitle(), QStringLiteral("Kelvora*"));
    asked.clear();
    AnswerNextMessageBox(QMessageBox::Discard, &asked);
    Control<QAction>(form, "Exit1")->trigger();
    QCOMPARE(asked, QStringLiteral("Save changes to opened.kvl?"));
    QVERIFY(!form.isVisible());
    QCOMPARE(FormHarness::ReadBytes(h_->PathOf("opened.kvl")), fileBefore);
  }

  void saveAsAsksBeforeReplacing() {
    Model other = SampleModel();
    other.Dt = 0.125L;
    WriteConfiguration(other, h_->PathOf(QStringLiteral("other.kvl")));
    app::TMainForm& form = Window();
    QString asked;
    TypeIntoNextFileDialog(QStringLiteral("other.kvl"));
    AnswerNextMessageBox(QMessageBox::Yes, &asked);
    Control<QAction>(form, "Saveas1")->trigger();
    QVERIFY2(asked.contains(QStringLiteral("other.kvl")), qPrintable(asked));
    QCOMPARE(StoredModel(h_->PathOf(QStringLiteral("other.kvl"))).Dt, form.model().Dt);
    QCOMPARE(QString::fromStdString(form.model().CurrentFileName), h_->QPathOf("other.kvl"));
  }

  void badParameterLeftByAClickShowsOneErrorBox() {
    app::TMainForm& form = Window();
    const Extended before = form.model().GroupParams[C1];
    auto* c1 = Control<QLineEdit>(form, "EditC1");
    auto* d2 = Control<QLineEdit>(form, "EditD2");
    c1->setFocus(Qt::MouseFocusReason);
    c1->setText(QStringLiteral("x"));
    QString shown;
    AnswerNextMessageBox(QMessageBox::Ok, &shown);
    QTest::mouseClick(d2, Qt::LeftButton);
    // Whatever the box's closing did with the focus has been handled.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(shown, QStringLiteral("'x' is not a valid floating point value."));
    QCOMPARE(real_.shown, QStringList{shown});
    QCOMPARE(form.model().GroupParams[C1], before);
  }
};

KELVORA_WINDOW_TEST(window_questions_dialog_test, WindowQuestionsDialogTest)
#include "window_questions_dialog_test.moc"
