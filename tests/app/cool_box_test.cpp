// The Cool check box sits on black: its box must be visible whether clear
// or checked, and checked it must show a tick, not just a changed box.

#include <QCheckBox>
#include <QImage>
#include <QStyleOptionButton>
#include <QTest>
#include <vector>

#include "support/form_harness.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::testing;

namespace {

// The check box's indicator as drawn.
QImage Indicator(QCheckBox& box) {
  QStyleOptionButton option;
  option.initFrom(&box);
  const QRect indicator = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
  return box.grab().toImage().copy(indicator);
}

bool Light(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) > 128; }

// Pixels of the indicator that stand out from the black around.
std::vector<QPoint> LightPixels(const QImage& image) {
  std::vector<QPoint> light;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (Light(image, x, y)) light.push_back(QPoint(x, y));
    }
  }
  return light;
}

QImage IndicatorWhen(QCheckBox& box, bool checked) {
  box.setChecked(checked);
  return Indicator(box);
}

}  // namespace

class CoolBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void boxIsVisibleInBothStates() {
    FormHarness h;
    app::TMainForm& form = h.CreateShown();
    QCheckBox* cool = Control<QCheckBox>(form, "Cool");
    const std::size_t clear = LightPixels(IndicatorWhen(*cool, false)).size();
    const std::size_t checked = LightPixels(IndicatorWhen(*cool, true)).size();
    QVERIFY2(clear > 0, "the clear box draws nothing on black");
    QVERIFY(checked > clear);
  }

  // What checking adds inside the box is a tick: a thin stroke with a short
  // arm down from the left and a taller one up to the right, not a fill.
  void checkedBoxShowsATick() {
    FormHarness h;
    app::TMainForm& form = h.CreateShown();
    QCheckBox* cool = Control<QCheckBox>(form, "Cool");
    const QImage clear = IndicatorWhen(*cool, false);
    const QImage checked = IndicatorWhen(*cool, true);
    QCOMPARE(checked.size(), clear.size());
    QRect outline;
    for (const QPoint& p : LightPixels(clear)) outline |= QRect(p, QSize(1, 1));
    const QRect inside = outline.adjusted(1, 1, -1, -1);
    QVERIFY2(inside.width() >= 5 && inside.height() >= 5, "no box to hold a tick");
    std::vector<QPoint> tick;
    for (const QPoint& p : LightPixels(checked)) {
      if (inside.contains(p) && !Light(clear, p.x(), p.y())) tick.push_back(p);
    }
    const int area = inside.width() * inside.height();
    QVERIFY2(tick.size() * 5 >= std::size_t(area) && tick.size() * 5 <= std::size_t(area) * 3,
             qPrintable(QStringLiteral("%1 of %2 pixels inside lit").arg(tick.size()).arg(area)));
    // The stroke's lowest pixel, and the tops of the arms on either side.
    QPoint bottom = tick.front();
    for (const QPoint& p : tick) bottom = p.y() > bottom.y() ? p : bottom;
    int leftTop = bottom.y(), rightTop = bottom.y();
    for (const QPoint& p : tick) {
      if (p.x() < bottom.x()) leftTop = std::min(leftTop, p.y());
      if (p.x() > bottom.x()) rightTop = std::min(rightTop, p.y());
    }
    QVERIFY2(leftTop < bottom.y() && rightTop < leftTop,
             qPrintable(QStringLiteral("bottom %1,%2; left arm up to %3, right arm up to %4")
                            .arg(bottom.x()).arg(bottom.y()).arg(leftTop).arg(rightTop)));
  }
};

KELVORA_WINDOW_TEST(cool_box_test, CoolBoxTest)
#include "cool_box_test.moc"
