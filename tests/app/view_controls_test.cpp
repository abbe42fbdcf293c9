// Turning, zooming, panning and resizing the view.

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <vector>

#include "app/window/about_box.h"
#include "app/panels/listing_table.h"
#include "support/form_harness.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::testing;

namespace {

// Looks the tool button up by its object name and clicks it, so the command runs through the
// button's click signal as a user's press would.
void Click(app::TMainForm& form, const char* button) { Control<QToolButton>(form, button)->click(); }

// Sends only a press at from and a release at to, with no moves in between, so the scene measures
// the drag from these two points alone.
void Drag(app::TMainForm& form, Qt::MouseButton button, QPoint from, QPoint to) {
  QWidget* scene = Control<QWidget>(form, "Scene");
  QTest::mousePress(scene, button, {}, from);
  QTest::mouseRelease(scene, button, {}, to);
}

// A window showing the easy square (the taon image).
app::TMainForm& TaonImage(FormHarness& h) {
  return h.CreateShownEasySquare();
}

}  // namespace

// Each test function builds its own FormHarness and window, so no view state carries over from one
// function or data row to the next.
class ViewControlsTest : public QObject {
  Q_OBJECT

 private slots:
  void zoomOut_data();
  void zoomOut();
  void zoomIn();
  void trackBarTable_data();
  void trackBarTable();
  void rotationButtons_data();
  void rotationButtons();
  void dragsInTheTaonImage_data();
  void dragsInTheTaonImage();
  void spinningFigureKeepsItsIncrements();
  void panShortcutsWorkFromAnEditBox_data();
  void panShortcutsWorkFromAnEditBox();
  void moveToCenterKeepsTheOrientation();
  void resizeRefitsTheBottomPanel();
  void helpCommands();
  void aboutBoxOpensModally();
};

void ViewControlsTest::zoomOut_data() {
  QTest::addColumn<int>("position");  // of the track bar
  QTest::addColumn<Extended>("zoomStep");
  QTest::addColumn<Extended>("start");
  // The expected scales follow one rule: at or above nine steps a press subtracts three steps,
  // below it divides by the step. Row one gives 30 → 21 (minus 9), then 21 < 27 → 7, then 7/3. Row
  // two gives 3.5 < 4.5 → 7, then 7 → 5.5.
  QTest::addColumn<std::vector<Extended>>("scales");  // after each press of DaoBack
  QTest::newRow("start-up step, down to below nine steps")
      << 5 << 3.0L << 120.0L
      << std::vector<Extended>{111, 102, 93, 84, 75, 66, 57, 48, 39, 30, 21, 7, 7.0L / 3};
  QTest::newRow("cycle with half steps")
      << 0 << 0.5L << 4.0L << std::vector<Extended>{8, 6.5L, 5, 3.5L, 7, 5.5L, 4, 8};
  QTest::newRow("below nine steps with unit step") << 1 << 1.0L << 8.0L << std::vector<Extended>{8};
}

void ViewControlsTest::zoomOut() {
  QFETCH(int, position);
  QFETCH(Extended, zoomStep);
  QFETCH(Extended, start);
  QFETCH(std::vector<Extended>, scales);
  FormHarness h;
  app::TMainForm& form = TaonImage(h);
  QCOMPARE(form.view().ViewScale, 120.0L);  // as start-up leaves it
  Control<QSlider>(form, "TrackBar")->setValue(position);
  QCOMPARE(form.state().ZoomStep, zoomStep);
  // ViewScale is overwritten directly after the track bar is set, so each row starts its presses
  // from its own scale.
  form.view().ViewScale = start;
  for (Extended e : scales) {
    Click(form, "DaoBack");
    QCOMPARE(form.view().ViewScale, e);
  }
}

void ViewControlsTest::zoomIn() {
  FormHarness h;
  app::TMainForm& form = TaonImage(h);
  Click(form, "DaoForvard");
  Click(form, "DaoForvard");
  // Two presses from 120 add 9 each (three steps of 3), the upward mirror of DaoBack above the
  // nine-step limit.
  QCOMPARE(form.view().ViewScale, 138.0L);
}

void ViewControlsTest::trackBarTable_data() {
  QTest::addColumn<int>("position");
  QTest::addColumn<QByteArray>("angle");  // the decimal of the table
  QTest::addColumn<double>("zoom");
  const struct { int p; const char* angle; double zoom; } rows[] = {
      {0, "0.0005", 0.5}, {1, "0.001", 1}, {2, "0.002", 2}, {3, "0.003", 3}, {4, "0.005", 5}, {5, "0.01", 7},
      {6, "0.05", 10},    {7, "0.1", 15},  {8, "0.5", 20},  {9, "1", 30},     {10, "2", 50}};
  for (const auto& r : rows) {
    QTest::addRow("position %d", r.p) << r.p << QByteArray(r.angle) << r.zoom;
  }
}

void ViewControlsTest::trackBarTable() {
  QFETCH(int, position);
  QFETCH(QByteArray, angle);
  QFETCH(double, zoom);
  FormHarness h;
  app::TMainForm& form = TaonImage(h);
  auto* bar = Control<QSlider>(form, "TrackBar");
  // Start from the other end so that every position is a change.
  bar->setValue(position == 10 ? 0 : 10);
  bar->setValue(position);
  // Each AngleStep is the Extended nearest to the decimal of the table.
  QCOMPARE(form.state().AngleStep, std::strtold(angle.constData(), nullptr));
  QCOMPARE(form.state().ZoomStep, Extended(zoom));
}

void ViewControlsTest::rotationButtons_data() {
  QTest::addColumn<QString>("button");
  // The sign pairs are not symmetric: DaoPhi turns positive and DaoPhi1 negative, the reverse of
  // the Teta and Psi pairs.
  QTest::addColumn<int>("angle");  // 0 Theta, 1 Psi, 2 Phi
  QTest::addColumn<int>("sign");
  QTest::newRow("DaoTeta1") << "DaoTeta1" << 0 << 1;
  QTest::newRow("DaoTeta") << "DaoTeta" << 0 << -1;
  QTest::newRow("DaoPsi1") << "DaoPsi1" << 1 << 1;
  QTest::newRow("DaoPsi") << "DaoPsi" << 1 << -1;
  QTest::newRow("DaoPhi") << "DaoPhi" << 2 << 1;
  QTest::newRow("DaoPhi1") << "DaoPhi1" << 2 << -1;
}

void ViewControlsTest::rotationButtons() {
  QFETCH(QString, button);
  QFETCH(int, angle);
  QFETCH(int, sign);
  FormHarness h;
  app::TMainForm& form = TaonImage(h);
  Click(form, button.toLatin1().constData());
  const ViewState& v = form.view();
  const Extended angles[] = {v.Theta, v.Psi, v.Phi};
  // Every angle starts at zero, so only the button's own angle may move, by exactly one step of
  // 0.01 with the row's sign.
  for (int a = 0; a < 3; ++a) QCOMPARE(angles[a], a == angle ? sign * 0.01L : 0.0L);
  // The increments stay zero: a button press turns the view once and sets no spin.
  QCOMPARE(v.DTheta, 0.0L);
  QCOMPARE(v.DPsi, 0.0L);
  QCOMPARE(v.DPhi, 0.0L);
}

void ViewControlsTest::dragsInTheTaonImage_data() {
  QTest::addColumn<bool>("right");
  QTest::addColumn<QPoint>("from");
  QTest::addColumn<QPoint>("to");
  QTest::addColumn<int>("phiPixels");    // times AngleStep
  QTest::addColumn<int>("thetaPixels");  // times AngleStep
  QTest::addColumn<int>("psiPixels");    // times AngleStep
  QTest::addColumn<double>("scale");
  // A left drag gives Phi = -dx and Theta = dy in steps; here dx = 50 and dy = -20 give -50 and
  // -20.
  QTest::newRow("left, right and up") << false << QPoint(100, 100) << QPoint(150, 80) << -50 << -20 << 0 << 120.0;
  QTest::newRow("middle button as left") << false << QPoint(10, 10) << QPoint(5, 30) << 5 << 20 << 0 << 120.0;
  // A right drag changes the scale by 3 per pixel against the vertical motion, 120 - 3·20 = 60,
  // and turns Psi by -dx.
  QTest::newRow("right, 20 down") << true << QPoint(100, 100) << QPoint(100, 120) << 0 << 0 << 0 << 60.0;
  QTest::newRow("right, 50 up") << true << QPoint(100, 100) << QPoint(100, 50) << 0 << 0 << 0 << 270.0;
  QTest::newRow("right, 30 across") << true << QPoint(100, 100) << QPoint(130, 100) << 0 << 0 << -30 << 120.0;
  // Fifty pixels down gives 120 - 150 = -30, a negative scale that mirrors the image.
  QTest::newRow("far down mirrors") << true << QPoint(10, 10) << QPoint(10, 60) << 0 << 0 << 0 << -30.0;
}

void ViewControlsTest::dragsInTheTaonImage() {
  QFETCH(bool, right);
  QFETCH(QPoint, from);
  QFETCH(QPoint, to);
  QFETCH(int, phiPixels);
  QFETCH(int, thetaPixels);
  QFETCH(int, psiPixels);
  QFETCH(double, scale);
  FormHarness h;
  app::TMainForm& form = TaonImage(h);
  // The data has only a right-button flag, so the middle-button row is picked out by its tag.
  const bool middle = QTest::currentDataTag() == QByteArray("middle button as left");
  Drag(form, right ? Qt::RightButton : (middle ? Qt::MiddleButton : Qt::LeftButton), from, to);
  const ViewState& v = form.view();
  // Each angle is the pixel count times the step 0.01, and rows with no motion on an axis expect
  // exactly zero.
  QCOMPARE(v.Phi, phiPixels ? Extended(phiPixels) * 0.01L : 0.0L);
  QCOMPARE(v.Theta, thetaPixels ? Extended(thetaPixels) * 0.01L : 0.0L);
  QCOMPARE(v.Psi, psiPixels ? Extended(psiPixels) * 0.01L : 0.0L);
  QCOMPARE(v.ViewScale, Extended(scale));
  QCOMPARE(v.DTheta, 0.0L);
  QCOMPARE(v.DPsi, 0.0L);
  QCOMPARE(v.DPhi, 0.0L);
}

void ViewControlsTest::spinningFigureKeepsItsIncrements() {
  FormHarness h;
  // This window starts in spiral mode, unlike the easy square used elsewhere.
  app::TMainForm& form = h.CreateShown();
  QVERIFY(form.model().SpiralMode);
  Control<QAction>(form, "ShowSpin")->trigger();
  QVERIFY(form.state().SpinDisplay);
  // SceneX[19] serves as a sample coordinate that shows whether the figure has turned.
  const Extended x19 = form.model().SceneX[19];
  Drag(form, Qt::LeftButton, QPoint(100, 100), QPoint(110, 100));
  // With spin shown, a 10-pixel drag to the right also stores -10 steps as a per-tick increment.
  QCOMPARE(form.view().DPhi, Extended(-10) * 0.01L);
  const Extended afterDrag = form.model().SceneX[19];
  QVERIFY(afterDrag != x19);
  // Each timer tick turns the figure once more.
  form.TimerTimer();
  QVERIFY(form.model().SceneX[19] != afterDrag);
  // DaoStop clears the increment, so a later tick must leave the sample coordinate where it is.
  Click(form, "DaoStop");
  QCOMPARE(form.view().DPhi, 0.0L);
  const Extended stopped = form.model().SceneX[19];
  form.TimerTimer();
  QCOMPARE(form.model().SceneX[19], stopped);
  // With spin off a drag turns the figure once and leaves no increment.
  Control<QAction>(form, "ShowSpin")->trigger();
  QVERIFY(!form.state().SpinDisplay);
  Drag(form, Qt::LeftButton, QPoint(100, 100), QPoint(110, 100));
  QCOMPARE(form.view().DPhi, 0.0L);
}

void ViewControlsTest::panShortcutsWorkFromAnEditBox_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("dx");
  QTest::addColumn<int>("dy");
  // Each shortcut pans the view by 5 pixels from the zero offset.
  QTest::newRow("Ctrl+Left") << int(Qt::Key_Left) << -5 << 0;
  QTest::newRow("Ctrl+Right") << int(Qt::Key_Right) << 5 << 0;
  QTest::newRow("Ctrl+Up") << int(Qt::Key_Up) << 0 << -5;
  QTest::newRow("Ctrl+Down") << int(Qt::Key_Down) << 0 << 5;
}

void ViewControlsTest::panShortcutsWorkFromAnEditBox() {
  QFETCH(int, key);
  QFETCH(int, dx);
  QFETCH(int, dy);
  FormHarness h;
  app::TMainForm& form = TaonImage(h);
  // The window must be active, or the Ctrl shortcuts would not reach it.
  form.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&form));
  auto* dt = Control<QLineEdit>(form, "EditDT");
  dt->setFocus();
  // The cursor is put at 0 so that a key handled by the edit box itself would show up as a moved
  // cursor.
  dt->setCursorPosition(0);
  QTest::keyClick(dt, Qt::Key(key), Qt::ControlModifier);
  QCOMPARE(form.view().OffsetX, Extended(dx));
  QCOMPARE(form.view().OffsetY, Extended(dy));
  // The edit box did not take the key for itself.
  QCOMPARE(dt->cursorPosition(), 0);
}

void ViewControlsTest::moveToCenterKeepsTheOrientation() {
  FormHarness h;
  app::TMainForm& form = TaonImage(h);
  // Zooms, pans and turns first, so that the check below sees which of these MoveToCenter undoes.
  Click(form, "DaoForvard");
  form.Left1Click();
  form.Down1Click();
  Click(form, "DaoTeta1");
  Control<QAction>(form, "MoveToCenter")->trigger();
  QCOMPARE(form.view().ViewScale, 120.0L);
  QCOMPARE(form.view().OffsetX, 0.0L);
  QCOMPARE(form.view().OffsetY, 0.0L);
  // Scale and offsets return to their start-up values, while the Theta turn of one step is kept.
  QCOMPARE(form.view().Theta, 0.01L);
}

void ViewControlsTest::resizeRefitsTheBottomPanel() {
  FormHarness h;
  app::TMainForm& form = TaonImage(h);
  QWidget* client = Control<QWidget>(form, "Client");
  // The part of the window height not given to the client area, such as the menu and tool bars.
  const int extra = form.height() - client->height();
  // Makes the client area 420 high, and wide enough for a drawing area of 352 with the side panel
  // beside it.
  form.resize(352 + 243, 420 + extra);
  // QTRY waits until the layout has applied the new size, which happens after resize events are
  // processed.
  QTRY_COMPARE(Control<QWidget>(form, "Panel1")->x(), 352);
  QCOMPARE(Control<QLineEdit>(form, "FName")->width(), 350);
  QCOMPARE(Control<QPlainTextEdit>(form, "Comment")->width(), 350);
  QCOMPARE(Control<QTabWidget>(form, "PageControl")->width(), 347);
  auto* table = Control<app::ListingTable>(form, "DaonsTable");
  QCOMPARE(table->width(), 345);
  QCOMPARE(table->columnWidth(0), 52);
  QCOMPARE(Control<QWidget>(form, "Pan")->y(), 420 - 182);
  // The bottom panel starts at 420 - 182 = 238, and the view's vertical centre is half of that,
  // 119.
  QCOMPARE(form.view().CenterY, 119);
  QCOMPARE(form.view().CenterX, HalfRounded(form.frameGeometry().width()));
}

void ViewControlsTest::helpCommands() {
  FormHarness h;
  app::TMainForm& form = TaonImage(h);
  Control<QAction>(form, "Help1")->trigger();
  // Help1 leaves the help file name empty, while the language commands each choose their own file.
  QCOMPARE(form.helpFile(), QString());
  Control<QAction>(form, "RusHelp")->trigger();
  QCOMPARE(form.helpFile(), QStringLiteral("HlpArtRu.hlp"));
  Control<QAction>(form, "PolHelp")->trigger();
  QCOMPARE(form.helpFile(), QStringLiteral("HlpArtPl.hlp"));
}

void ViewControlsTest::aboutBoxOpensModally() {
  FormHarness h;
  app::TMainForm& form = TaonImage(h);
  bool shown = false;
  // The about box runs modally, so trigger() does not return while it is open. This zero-delay
  // timer fires inside the box's event loop, records that the box is visible and modal, and
  // accepts it so that trigger() can return.
  QTimer::singleShot(0, &form, [&] {
    shown = form.aboutBox()->isVisible() && form.aboutBox()->isModal();
    form.aboutBox()->accept();
  });
  Control<QAction>(form, "About1")->trigger();
  QVERIFY(shown);
  QCOMPARE(form.aboutBox()->windowTitle(), QStringLiteral("About"));
  QCOMPARE(form.aboutBox()->size(), QSize(343, 222));
}

KELVORA_WINDOW_TEST(view_controls_test, ViewControlsTest)
#include "view_controls_test.moc"
