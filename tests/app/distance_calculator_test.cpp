// The editor's four distance calculators read the table's texts.

#include <QPushButton>
#include <QTest>
#include <cmath>

#include "app/editor/distance_calculator.h"
#include "kelvora/distance.h"
#include "app/editor/edit_dialog.h"
#include "app/platform/locale_text.h"
#include "support/editor_test_model.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::app;
using namespace kelvora::app::testing;

// Drives the editor dialog's four calculators, each two boxes naming table rows plus a result box,
// through the fixture's model_, dlg_, dialogs_, Box and Press; init rebuilds the dialog for every
// test and cleanup drops it.
class DistanceCalculatorTest : public QObject, public EditorFixture {
  Q_OBJECT

 private:
  // Box names are built from the calculator number k, 1 to 4, e.g. EditCal3Part1 and EditResult3.
  QLineEdit* Part1(int k) { return Box(QStringLiteral("EditCal%1Part1").arg(k)); }
  QLineEdit* Part2(int k) { return Box(QStringLiteral("EditCal%1Part2").arg(k)); }
  QLineEdit* Result(int k) { return Box(QStringLiteral("EditResult%1").arg(k)); }

 private slots:
  void init() {
    MakeEditor("/nonexistent/Start.kvs");
    // Taon 1 at the origin and taon 2 at (3, 4, 0); velocities (1, 1, 1)
    // and (7, 9, 1); taon 3 absent.
    model_.PosX[1] = model_.PosY[1] = model_.PosZ[1] = 0;
    // Taon 2 lies 3 and 4 from taon 1 in x and y, so their distance is sqrt(9 + 16 + 0) = 5; their
    // velocity difference (6, 8, 0) gives 10.
    model_.PosX[2] = 3;
    model_.PosY[2] = 4;
    model_.PosZ[2] = 0;
    model_.VelX[1] = model_.VelY[1] = model_.VelZ[1] = 1;
    model_.VelX[2] = 7;
    model_.VelY[2] = 9;
    model_.VelZ[2] = 1;
    // Taon 4 differs from taon 1 by less than the table's fifteen digits
    // show.
    model_.TaonPresent[4] = 1;
    model_.PosX[4] = 1 + 1e-16L;
    model_.PosY[4] = model_.PosZ[4] = 0;
    model_.TaonPresent[5] = 1;
    model_.PosX[5] = 1;
    model_.PosY[5] = model_.PosZ[5] = 0;
    model_.TaonPresent[6] = model_.TaonPresent[7] = 1;
    // Taons 6 and 7 both sit at infinity in x, so subtracting their x values yields a NaN and the
    // calculation faults.
    model_.PosX[6] = model_.PosX[7] = std::numeric_limits<Extended>::infinity();
    // Copies the model into the table texts, the only thing the calculators read.
    dlg_->FillEditorTable();
  }
  void cleanup() { dlg_.reset(); }

  void everyBoxStartsAtZero() {
    for (int k = 1; k <= 4; ++k) {
      QCOMPARE(Part1(k)->text(), QStringLiteral("0"));
      QCOMPARE(Part2(k)->text(), QStringLiteral("0"));
      QCOMPARE(Result(k)->text(), QStringLiteral("0"));
    }
  }

  void calculate_data() {
    QTest::addColumn<int>("k");
    QTest::addColumn<bool>("velocities");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // The result box before the press holds "previous"; it is written only
    // after all six cells have been read.
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("error");
    // Every calculator gets the 3-4-5 case in both orders, since the distance does not depend on
    // which row is named first.
    for (int k = 1; k <= 4; ++k) {
      QTest::addRow("%d: 3-4-5", k) << k << false << "1" << "2" << "5" << "";
      QTest::addRow("%d: 3-4-5 reversed", k) << k << false << "2" << "1" << "5" << "";
    }
    QTest::newRow("same taon twice") << 2 << false << "2" << "2" << "0" << "";
    QTest::newRow("velocity difference") << 3 << true << "1" << "2"
                                         << "10" << "";
    // Taons 4 and 5 both show as 1 in fifteen digits, so the result is 0 though the model's values
    // differ.
    QTest::newRow("reads the shown digits, not the model")
        << 1 << false << "4" << "5" << "0" << "";
    QTest::newRow("spaces around a number") << 1 << false << " 1 " << "2" << "5" << "";
    // Rows are picked by the typed number and row 0 is the header, so the default "0" reads a
    // column title and fails before the result is written.
    QTest::newRow("defaults hit the header") << 1 << false << "0" << "0" << "previous"
                                             << "'X' is not a valid floating point value.";
    QTest::newRow("header of the velocity listing")
        << 4 << true << "1" << "0" << "previous" << "'u(x)' is not a valid floating point value.";
    QTest::newRow("absent taon") << 2 << false << "1" << "3" << "previous"
                                 << "'' is not a valid floating point value.";
    QTest::newRow("absent taon first") << 3 << false << "3" << "1" << "previous"
                                       << "'' is not a valid floating point value.";
    // Row 101 lies past the listed taons, so its cell reads as empty.
    QTest::newRow("past the last row") << 4 << false << "101" << "1" << "previous"
                                       << "'' is not a valid floating point value.";
    QTest::newRow("first number not whole") << 1 << false << "a" << "2" << "previous"
                                            << "'a' is not a valid integer value.";
    QTest::newRow("second number empty") << 1 << false << "1" << "" << "previous"
                                         << "'' is not a valid integer value.";
    QTest::newRow("fraction") << 1 << false << "1" << Typed("2.0") << "previous"
                              << QStringLiteral("'%1' is not a valid integer value.").arg(Typed("2.0"));
    QTest::newRow("negative number") << 2 << false << "-1" << "2" << "previous"
                                     << "Grid index out of range.";
    // The arithmetic fails after the box has been set to "0".
    QTest::newRow("infinity minus infinity") << 1 << false << "6" << "7" << "0"
                                             << "Invalid floating point operation.";
  }
  void calculate() {
    QFETCH(int, k);
    QFETCH(bool, velocities);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, result);
    QFETCH(QString, error);
    // Double-clicking the table switches it to the velocity listing, so the same row numbers then
    // give velocity differences.
    if (velocities) dlg_->DaonsTableDblClick();
    Part1(k)->setText(first);
    Part2(k)->setText(second);
    // Presetting "previous" shows whether a failing press wrote the box at all.
    Result(k)->setText(QStringLiteral("previous"));
    Press(QStringLiteral("Calculate%1").arg(k));
    QCOMPARE(dialogs_.errors, error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(Result(k)->text(), result);
    // A press must leave the other calculators' result boxes at their starting "0".
    for (int other = 1; other <= 4; ++other) {
      if (other != k) QCOMPARE(Result(other)->text(), QStringLiteral("0"));
    }
  }

  void calculatorsMeasureWhatTheTableShows() {
    Part1(1)->setText("1");
    Part2(1)->setText("2");
    Press("Calculate1");
    QCOMPARE(Result(1)->text(), QStringLiteral("5"));
    // Moving taon 2 in the model changes nothing until the table is filled.
    model_.PosX[2] = 0;
    Press("Calculate1");
    QCOMPARE(Result(1)->text(), QStringLiteral("5"));
    dlg_->FillEditorTable();
    Press("Calculate1");
    QCOMPARE(Result(1)->text(), QStringLiteral("4"));
  }

  void reset_data() {
    QTest::addColumn<int>("k");
    for (int k = 1; k <= 4; ++k) QTest::addRow("Reset %d", k) << k;
  }
  void reset() {
    QFETCH(int, k);
    for (int n = 1; n <= 4; ++n) {
      Part1(n)->setText("1");
      Part2(n)->setText("2");
      Result(n)->setText("5");
    }
    // Only the pressed Reset clears its own three boxes to "0"; the other calculators keep 1, 2
    // and 5.
    Press(QStringLiteral("Reset%1").arg(k));
    for (int n = 1; n <= 4; ++n) {
      const bool reset = n == k;
      QCOMPARE(Part1(n)->text(), reset ? QStringLiteral("0") : QStringLiteral("1"));
      QCOMPARE(Part2(n)->text(), reset ? QStringLiteral("0") : QStringLiteral("2"));
      QCOMPARE(Result(n)->text(), reset ? QStringLiteral("0") : QStringLiteral("5"));
    }
  }

  void distanceAddsSquaresInOrderXYZ() {
    // Differences whose squares round differently when summed in another
    // order.
    const Extended dx = 0.1L, dy = 0.1L, dz = 0.2L;
    // The expected value groups the sums as (dx*dx + dy*dy) + dz*dz; the two checks below confirm
    // the other groupings differ, so a match pins down the order.
    const Extended xyz = std::sqrt((dx * dx + dy * dy) + dz * dz);
    QVERIFY(xyz != std::sqrt(dx * dx + (dy * dy + dz * dz)));
    QVERIFY(xyz != std::sqrt((dz * dz + dy * dy) + dx * dx));
    QCOMPARE(Distance({0, 0, 0}, {dx, dy, dz}), xyz);
    // Swapping the points must give the identical value, since each difference is squared.
    QCOMPARE(Distance({dx, dy, dz}, {0, 0, 0}), xyz);
  }
};

KELVORA_WINDOW_TEST(distance_calculator_test, DistanceCalculatorTest)
#include "distance_calculator_test.moc"
