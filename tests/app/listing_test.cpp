// The listing of positions and velocities.

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "app/panels/listing_table.h"
#include "app/platform/locale_text.h"
#include "support/form_harness.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::testing;

class ListingTest : public QObject {
  Q_OBJECT

 private slots:
  void figureListsOnlyNumbers();
  void positionsAndVelocities_data();
  void positionsAndVelocities();
  void doubleClickSwitchesTheColumns();
  void showListingRefreshesDuringARun();
};

// A window created without a start configuration shows the X header and only row numbers, with an
// empty cell in every coordinate column.
void ListingTest::figureListsOnlyNumbers() {
  FormHarness h;
  app::TMainForm& form = h.Create();
  auto* table = Control<app::ListingTable>(form, "DaonsTable");
  QCOMPARE(table->CellText(0, 1), QStringLiteral("X"));
  // Row 0 is the header, so taon rows run from 1 to MaxTaons inclusive.
  for (int i = 1; i <= MaxTaons; ++i) {
    QCOMPARE(table->CellText(i, 0), QString::number(i));
    for (int c = 1; c <= 3; ++c) QVERIFY(table->CellText(i, c).isEmpty());
  }
}

void ListingTest::positionsAndVelocities_data() {
  QTest::addColumn<bool>("velocities");
  QTest::newRow("positions") << false;
  QTest::newRow("velocities") << true;
}

void ListingTest::positionsAndVelocities() {
  QFETCH(bool, velocities);
  FormHarness h;
  const Model m = SampleModel();
  const std::string path = h.StartOn(m, "square.kvl");
  app::TMainForm& form = h.Create();
  // Calling the double-click handler directly switches the listing to velocities before the
  // checks; doubleClickSwitchesTheColumns drives the same switch with the mouse.
  if (velocities) form.DaonsTableDblClick();
  auto* table = Control<app::ListingTable>(form, "DaonsTable");
  const QStringList heads = velocities ? QStringList{"u(x)", "u(y)", "u(z)"} : QStringList{"X", "Y", "Z"};
  for (int c = 1; c <= 3; ++c) QCOMPARE(table->CellText(0, c), heads[c - 1]);
  for (int i = 1; i <= 4; ++i) {
    const Extended values[3] = {velocities ? m.VelX[i] : m.PosX[i], velocities ? m.VelY[i] : m.PosY[i],
                                velocities ? m.VelZ[i] : m.PosZ[i]};
    // Expected cells are built with NumberText, so the check compares values and not a fixed
    // formatting; rows 1 to 4 are filled and row 5 must stay empty.
    for (int c = 1; c <= 3; ++c) QCOMPARE(table->CellText(i, c), app::NumberText(values[c - 1]));
  }
  for (int c = 1; c <= 3; ++c) QVERIFY(table->CellText(5, c).isEmpty());
  if (velocities) {
    // Fixed texts pin the format itself: this velocity shows as 5E-5 and a zero shows as 0.
    QCOMPARE(table->CellText(2, 1), QStringLiteral("5E-5"));
    QCOMPARE(table->CellText(1, 1), QStringLiteral("0"));
  }
}

void ListingTest::doubleClickSwitchesTheColumns() {
  FormHarness h;
  app::TMainForm& form = h.CreateShownEasySquare();
  auto* table = Control<app::ListingTable>(form, "DaonsTable");
  // visualItemRect is in viewport coordinates, so the double clicks go to the viewport at the
  // centre of cell (0, 0).
  const QRect cell = table->visualItemRect(table->item(0, 0));
  QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
  QVERIFY(form.state().ListVelocities);
  QCOMPARE(table->CellText(0, 1), QStringLiteral("u(x)"));
  // A second double click switches back to positions.
  QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
  QVERIFY(!form.state().ListVelocities);
  QCOMPARE(table->CellText(0, 1), QStringLiteral("X"));
}

void ListingTest::showListingRefreshesDuringARun() {
  FormHarness h;
  const std::string path = h.StartOn(SampleModel(), "moving.kvl");  // taon 2 moves along x
  app::TMainForm& form = h.CreateShown();
  auto* table = Control<app::ListingTable>(form, "DaonsTable");
  const Extended startX = form.model().PosX[2];
  Control<QCheckBox>(form, "ShowList")->setChecked(true);
  // The observer runs after each step and checks that taon 2's row shows its current position; at
  // step 3 GoClick is called so the run ends there.
  form.setStepObserver([&] {
    QCOMPARE(table->CellText(2, 1), app::NumberText(form.model().PosX[2]));
    if (form.model().StepCounter == 3) form.GoClick();
  });
  // The check on the next line expects the counter at 3 once click() returns.
  Control<QPushButton>(form, "Go")->click();
  QCOMPARE(form.model().StepCounter, 3);
  // The run moved the taon, so its row followed it.
  QVERIFY(form.model().PosX[2] != startX);
}

KELVORA_WINDOW_TEST(listing_test, ListingTest)
#include "listing_test.moc"
