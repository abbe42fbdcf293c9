// The mouse wheel over the drawing area zooms one button press per notch:
// a window turned by the wheel ends with the same scale, bit for bit, as a
// window whose zoom buttons were pressed as often.

#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <vector>

#include "support/form_harness.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::testing;

namespace {

void TurnWheel(QWidget* scene, int delta) {
  const QPointF at(scene->width() / 2.0, scene->height() / 2.0);
  QWheelEvent wheel(at, scene->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(scene, &wheel);
}

}  // namespace

class WheelZoomTest : public QObject {
  Q_OBJECT

 private slots:
  void wheelNotchesEqualZoomButtonPresses_data() {
    QTest::addColumn<std::vector<int>>("deltas");  // wheel turns, in eighths of a degree
    QTest::addColumn<int>("presses");              // positive: DaoForvard, negative: DaoBack
    QTest::addRow("one notch in") << std::vector<int>{120} << 1;
    QTest::addRow("three notches at once") << std::vector<int>{360} << 3;
    QTest::addRow("one notch out") << std::vector<int>{-120} << -1;
    QTest::addRow("out past the small-scale rule") << std::vector<int>{-120, -120, -120, -120, -120} << -5;
    QTest::addRow("two half notches") << std::vector<int>{60, 60} << 1;
    QTest::addRow("half a notch does nothing") << std::vector<int>{60} << 0;
    QTest::addRow("in and back out") << std::vector<int>{240, -120} << 1;
  }
  void wheelNotchesEqualZoomButtonPresses() {
    QFETCH(std::vector<int>, deltas);
    QFETCH(int, presses);
    FormHarness wheeled;
    app::TMainForm& byWheel = wheeled.CreateShown();
    FormHarness pressed;
    app::TMainForm& byButtons = pressed.CreateShown();
    QCOMPARE(byWheel.view().ViewScale, byButtons.view().ViewScale);

    for (int delta : deltas) TurnWheel(Control<QWidget>(byWheel, "Scene"), delta);
    const char* button = presses > 0 ? "DaoForvard" : "DaoBack";
    for (int n = 0; n < std::abs(presses); ++n) Control<QToolButton>(byButtons, button)->click();
    QCOMPARE(byWheel.view().ViewScale, byButtons.view().ViewScale);
    QCOMPARE(wheeled.dialogs.errors, QStringList());
  }
};

KELVORA_WINDOW_TEST(wheel_zoom_test, WheelZoomTest)
#include "wheel_zoom_test.moc"
