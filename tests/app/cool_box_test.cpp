// The Cool check box sits on black: its box must be visible whether clear
// or checked, and the two states must look different.

#include <QCheckBox>
#include <QImage>
#include <QStyleOptionButton>
#include <QTest>

#include "support/form_harness.h"

using namespace kelvora;
using namespace kelvora::testing;

namespace {

// Pixels of the check box's indicator that stand out from the black around.
int LightPixelsOfIndicator(QCheckBox& box) {
  QStyleOptionButton option;
  option.initFrom(&box);
  const QRect indicator = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
  const QImage image = box.grab().toImage().copy(indicator);
  int light = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) light += qGray(image.pixel(x, y)) > 128 ? 1 : 0;
  }
  return light;
}

}  // namespace

class CoolBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void boxIsVisibleInBothStates() {
    FormHarness h;
    app::TMainForm& form = h.CreateShown();
    QCheckBox* cool = Control<QCheckBox>(form, "Cool");
    cool->setChecked(false);
    const int clear = LightPixelsOfIndicator(*cool);
    cool->setChecked(true);
    const int checked = LightPixelsOfIndicator(*cool);
    QVERIFY2(clear > 0, "the clear box draws nothing on black");
    QVERIFY(checked > clear);
  }
};

QTEST_MAIN(CoolBoxTest)
#include "cool_box_test.moc"
