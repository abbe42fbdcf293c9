// Zooming out (DaoBack, and the wheel through it) takes three zoom steps off
// the scale while the scale is at least nine steps, and divides the scale by
// one step below that. The rule at its limit, for every zoom step of the
// track bar: exactly nine steps still subtracts, the Extended just below
// them divides.

#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <cmath>

#include "support/form_harness.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::testing;

class ZoomLimitsTest : public QObject {
  Q_OBJECT

 private slots:
  void zoomOutAtNineSteps_data();
  void zoomOutAtNineSteps();
};

void ZoomLimitsTest::zoomOutAtNineSteps_data() {
  QTest::addColumn<int>("position");  // of the track bar
  QTest::addColumn<Extended>("zoomStep");
  const struct { int p; Extended zoom; } rows[] = {
      {0, 0.5L}, {1, 1}, {2, 2}, {3, 3}, {4, 5}, {5, 7}, {6, 10}, {7, 15}, {8, 20}, {9, 30}, {10, 50}};
  for (const auto& r : rows) QTest::addRow("position %d", r.p) << r.p << r.zoom;
}

void ZoomLimitsTest::zoomOutAtNineSteps() {
  QFETCH(int, position);
  QFETCH(Extended, zoomStep);
  FormHarness h;
  app::TMainForm& form = h.CreateShownEasySquare();
  auto* bar = Control<QSlider>(form, "TrackBar");
  bar->setValue(position == 10 ? 0 : 10);  // so that every position is a change
  bar->setValue(position);
  QCOMPARE(form.state().ZoomStep, zoomStep);
  auto* back = Control<QToolButton>(form, "DaoBack");

  const Extended nineSteps = 9 * zoomStep;
  form.view().ViewScale = nineSteps;
  back->click();
  QCOMPARE(form.view().ViewScale, 6 * zoomStep);

  const Extended justBelow = nextafterl(nineSteps, 0);
  form.view().ViewScale = justBelow;
  back->click();
  QCOMPARE(form.view().ViewScale, justBelow / zoomStep);
  QCOMPARE(h.dialogs.errors, QStringList());
}

KELVORA_WINDOW_TEST(zoom_limits_test, ZoomLimitsTest)
#include "zoom_limits_test.moc"
