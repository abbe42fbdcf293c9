// The dt box and the parameter boxes: the key filter and writing back.

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include "app/platform/locale_text.h"
#include "support/form_harness.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::testing;

namespace {

// Keyboard focus and key clicks go to the active window, so the helper waits for activation; a
// failed wait only warns, and the test then fails on its own checks.
app::TMainForm& ActiveWindow(FormHarness& h) {
  app::TMainForm& form = h.CreateShownEasySquare();
  form.activateWindow();
  if (!QTest::qWaitForWindowActive(&form)) qWarning("window not active");
  return form;
}

// Enters `text` into a box and leaves it with Tab.
void EnterAndLeave(QLineEdit* box, const QString& text) {
  // The box gets focus first, so the Tab below takes focus away from it, which is when its text is
  // read into the model.
  box->setFocus(Qt::MouseFocusReason);
  // setText goes round the key filter, so a text the filter would refuse can still be tried.
  box->setText(text);
  QTest::keyClick(box, Qt::Key_Tab);
}

}  // namespace

class ParameterPanelTest : public QObject {
  Q_OBJECT

 private slots:
  void keyFilter_data();
  void keyFilter();
  void pasteIsNotFiltered();
  void dtIsStoredWhenLeft();
  void invalidDtIsReported();
  void parameterBoxesWriteBack_data();
  void parameterBoxesWriteBack();
};

void ParameterPanelTest::keyFilter_data() {
  QTest::addColumn<QString>("box");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("inserted");
  // The dt box and A to D of group 1 accept only digits, comma, minus and full stop; F1, G1, A2
  // and D3 also accept e and plus, so exponent texts like 1E-5 can be typed there.
  const char* filtered[] = {"EditDT", "EditA1", "EditB1", "EditC1", "EditD1"};
  for (const char* box : filtered) {
    QTest::addRow("%s digit", box) << box << int(Qt::Key_7) << 0 << "7" << true;
    QTest::addRow("%s comma", box) << box << int(Qt::Key_Comma) << 0 << "," << true;
    QTest::addRow("%s minus", box) << box << int(Qt::Key_Minus) << 0 << "-" << true;
    QTest::addRow("%s full stop", box) << box << int(Qt::Key_Period) << 0 << "." << true;
    QTest::addRow("%s letter", box) << box << int(Qt::Key_E) << 0 << "e" << false;
    QTest::addRow("%s plus", box) << box << int(Qt::Key_Plus) << 0 << "+" << false;
    QTest::addRow("%s space", box) << box << int(Qt::Key_Space) << 0 << " " << false;
  }
  for (const char* box : {"EditF1", "EditG1", "EditA2", "EditD3"}) {
    QTest::addRow("%s letter", box) << box << int(Qt::Key_E) << 0 << "e" << true;
    QTest::addRow("%s plus", box) << box << int(Qt::Key_Plus) << 0 << "+" << true;
  }
}

void ParameterPanelTest::keyFilter() {
  QFETCH(QString, box);
  QFETCH(int, key);
  QFETCH(QString, typed);
  QFETCH(bool, inserted);
  FormHarness h;
  app::TMainForm& form = ActiveWindow(h);
  auto* edit = Control<QLineEdit>(form, box.toLatin1().constData());
  edit->setFocus();
  // The box is cleared so that afterwards it holds only what the single key inserted.
  edit->clear();
  QTest::keyClick(edit, Qt::Key(key), Qt::NoModifier);
  QCOMPARE(edit->text(), inserted ? typed : QString());
}

void ParameterPanelTest::pasteIsNotFiltered() {
  FormHarness h;
  app::TMainForm& form = ActiveWindow(h);
  QGuiApplication::clipboard()->setText(QStringLiteral("1E-5"));
  auto* dt = Control<QLineEdit>(form, "EditDT");
  dt->setFocus();
  dt->clear();
  // Ctrl+V types a control character, which the filter rejects...
  QTest::keyClick(dt, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(dt->text(), QString());
  auto* f1 = Control<QLineEdit>(form, "EditF1");
  f1->setFocus();
  f1->clear();
  // F1 does not filter Ctrl+V, so the shortcut pastes the clipboard there.
  QTest::keyClick(f1, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(f1->text(), QStringLiteral("1E-5"));
  // ...but text pasted otherwise is taken, and read when the box is left.
  dt->setFocus();
  // paste() inserts the text directly, without any key event reaching the filter.
  dt->paste();
  QCOMPARE(dt->text(), QStringLiteral("1E-5"));
  QTest::keyClick(dt, Qt::Key_Tab);
  // The pasted 1E-5 is read when Tab takes focus away from the box.
  QCOMPARE(form.model().Dt, 0.00001L);
}

void ParameterPanelTest::dtIsStoredWhenLeft() {
  FormHarness h;
  app::TMainForm& form = ActiveWindow(h);
  // The easy square starts with a dt of 0.001.
  QCOMPARE(form.model().Dt, 0.001L);
  // NumberText writes in the locale's format, so the text reads back as exactly 0.005L.
  EnterAndLeave(Control<QLineEdit>(form, "EditDT"), app::NumberText(0.005L));
  QCOMPARE(form.model().Dt, 0.005L);
  QVERIFY(h.dialogs.errors.isEmpty());
}

void ParameterPanelTest::invalidDtIsReported() {
  FormHarness h;
  app::TMainForm& form = ActiveWindow(h);
  // Two locale decimal separators make a text the filter would let through key by key, yet one
  // that is not a number.
  const QString bad = QStringLiteral("1") + app::DecimalSeparator() + "2" + app::DecimalSeparator() + "3";
  EnterAndLeave(Control<QLineEdit>(form, "EditDT"), bad);
  QCOMPARE(h.dialogs.errors, QStringList{"'" + bad + "' is not a valid floating point value."});
  // After the error the stored dt keeps the easy square's value.
  QCOMPARE(form.model().Dt, 0.001L);
}

void ParameterPanelTest::parameterBoxesWriteBack_data() {
  QTest::addColumn<QString>("box");
  QTest::addColumn<int>("index");
  // Each row pairs a box with its GroupParams index, covering all three groups and several
  // letters.
  QTest::newRow("A1") << "EditA1" << int(A1);
  QTest::newRow("F1") << "EditF1" << int(F1);
  QTest::newRow("C2") << "EditC2" << int(C2);
  QTest::newRow("G3") << "EditG3" << int(G3);
}

void ParameterPanelTest::parameterBoxesWriteBack() {
  QFETCH(QString, box);
  QFETCH(int, index);
  FormHarness h;
  app::TMainForm& form = ActiveWindow(h);
  auto* edit = Control<QLineEdit>(form, box.toLatin1().constData());
  // A valid value is stored first, so the failed entry that follows can be shown to leave that
  // value in place.
  EnterAndLeave(edit, app::NumberText(7.25L));
  QCOMPARE(form.model().GroupParams[index], 7.25L);
  // A text that is no number is reported and leaves the parameter alone.
  EnterAndLeave(edit, QStringLiteral("x"));
  QCOMPARE(h.dialogs.errors, QStringList{QStringLiteral("'x' is not a valid floating point value.")});
  QCOMPARE(form.model().GroupParams[index], 7.25L);
}

KELVORA_WINDOW_TEST(parameter_panel_test, ParameterPanelTest)
#include "parameter_panel_test.moc"
