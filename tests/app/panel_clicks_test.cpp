// Panels that share one area interleave their controls: in the main
// window's right panel the view controls, the run control and the parameter
// panel, in the editor the calculators, the taon fields and the parameter
// boxes. A click at a control's spot must reach that control, whichever
// panel lies on top.

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "support/editor_test_model.h"
#include "support/form_harness.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::testing;
using kelvora::app::testing::EditorFixture;

namespace {

// The widget a click at the centre of `control` reaches in `area`.
QWidget* HitAtCentre(QWidget* area, QWidget* control) {
  return area->childAt(control->mapTo(area, control->rect().center()));
}

bool Reaches(QWidget* hit, QWidget* control) { return hit == control || control->isAncestorOf(hit); }

// A real click at the centre of `control`, delivered to the window as the
// window system would deliver it.
void ClickThroughWindow(QWidget* control) {
  QWidget* window = control->window();
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                    control->mapTo(window, control->rect().center()));
}

void AddControlRows(std::initializer_list<const char*> names) {
  QTest::addColumn<QString>("name");
  for (const char* name : names) QTest::newRow(name) << QString::fromLatin1(name);
}

}  // namespace

class PanelClicksTest : public QObject, public EditorFixture {
  Q_OBJECT

 private slots:
  void rightPanelControlTakesItsClicks_data();
  void rightPanelControlTakesItsClicks();
  void buttonsBeneathOtherPanelsWorkByMouse();
  void editorControlTakesItsClicks_data();
  void editorControlTakesItsClicks();
  void calculatorBeneathTheOthersWorksByMouse();
};

void PanelClicksTest::rightPanelControlTakesItsClicks_data() {
  AddControlRows({"DaoBack", "DaoTeta", "DaoPsi", "DaoPhi", "DaoStop", "DaoPhi1", "DaoForvard", "DaoTeta1",
                  "DaoPsi1", "TrackBar", "Label1", "LTime", "Null00", "Go", "ShapeRed", "ShapeLime", "DtLabel",
                  "EditDT", "ShowList", "Cool", "FV", "EditA1", "EditD1", "EditG1", "EditA2", "EditG3", "Edit1",
                  "Edit2", "Edit3"});
}

void PanelClicksTest::rightPanelControlTakesItsClicks() {
  QFETCH(QString, name);
  FormHarness h;
  app::TMainForm& form = h.CreateShownEasySquare();
  auto* panel1 = Control<QWidget>(form, "Panel1");
  auto* control = form.findChild<QWidget*>(name);
  QVERIFY(control != nullptr);
  QVERIFY(panel1->isAncestorOf(control));
  QVERIFY2(Reaches(HitAtCentre(panel1, control), control), qPrintable(name));
}

void PanelClicksTest::buttonsBeneathOtherPanelsWorkByMouse() {
  FormHarness h;
  app::TMainForm& form = h.CreateShownEasySquare();
  // The view controls lie beneath the run control and the parameter panel.
  const Extended scale = form.view().ViewScale;
  ClickThroughWindow(Control<QToolButton>(form, "DaoForvard"));
  QCOMPARE(form.view().ViewScale, scale + 3 * form.state().ZoomStep);
  // The run control lies beneath the parameter panel: zeroing asks for a
  // name to save under.
  ClickThroughWindow(Control<QToolButton>(form, "Null00"));
  QCOMPARE(h.dialogs.saveAsked, 1);
  QVERIFY(h.dialogs.errors.isEmpty());
}

void PanelClicksTest::editorControlTakesItsClicks_data() {
  AddControlRows({"EditCal1Part1", "EditCal1Part2", "EditResult1", "Calculate1", "Reset1", "EditCal2Part1",
                  "Reset2", "EditCal3Part1", "EditResult3", "Calculate3", "Reset3", "EditCal4Part2",
                  "EditResult4", "Reset4", "NumberOfTaon", "DaoTrue", "EditX", "EditZ", "EditV", "EditW",
                  "Submit", "Saveas", "EditA1", "EditG1", "EditA3", "EditG3", "Edit1", "Edit8", "EditDT",
                  "EditFileName", "OKBtn", "CancelBtn"});
}

void PanelClicksTest::editorControlTakesItsClicks() {
  QFETCH(QString, name);
  MakeEditor("unused.kvs");
  Open();
  auto* control = dlg_->findChild<QWidget*>(name);
  QVERIFY(control != nullptr);
  QVERIFY2(Reaches(HitAtCentre(dlg_.get(), control), control), qPrintable(name));
}

void PanelClicksTest::calculatorBeneathTheOthersWorksByMouse() {
  MakeEditor("unused.kvs");
  Open();
  Box("EditCal1Part1")->setText(QStringLiteral("2"));
  Box("EditResult1")->setText(QStringLiteral("7"));
  ClickThroughWindow(Button("Reset1"));
  QCOMPARE(Box("EditCal1Part1")->text(), QStringLiteral("0"));
  QCOMPARE(Box("EditResult1")->text(), QStringLiteral("0"));
}

KELVORA_WINDOW_TEST(panel_clicks_test, PanelClicksTest)
#include "panel_clicks_test.moc"
