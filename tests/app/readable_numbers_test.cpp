// Numbers longer than their place: the listing's and the editor's cells
// show the start of the number cut at the cell's edge (no ellipsis), the
// calculators' results show their start, and boxes carry the full value
// in a tooltip.

#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include "app/editor/editor_table.h"
#include "app/panels/listing_table.h"
#include "app/platform/locale_text.h"
#include "support/editor_test_model.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::app;
using namespace kelvora::app::testing;

namespace {

enum class Table { Listing, Editor };

// The cell of taon 2's first coordinate, and the table filled from `m`.
struct ShownTable {
  std::unique_ptr<QTableWidget> widget;
  int column = 0;

  explicit ShownTable(Table which, const Model& m) {
    if (which == Table::Listing) {
      auto* listing = new ListingTable;
      listing->Fill(m, false);
      widget.reset(listing);
    } else {
      auto* editor = new EditorTable;
      editor->Fill(m, false);
      editor->SetCurrentTaonRow(1);
      widget.reset(editor);
      column = 1;
    }
    widget->resize(700, 200);
    widget->show();
    if (!QTest::qWaitForWindowExposed(widget.get())) qWarning("table not exposed");
  }
  QImage CellImage(int width) {
    widget->horizontalHeader()->resizeSection(column, width);
    QCoreApplication::processEvents();
    const QRect cell = widget->visualRect(widget->model()->index(1, column));
    return widget->viewport()->grab(cell).toImage();
  }
  QString ToolTip() const { return widget->item(1, column)->toolTip(); }
};

}  // namespace

Q_DECLARE_METATYPE(Table)

class ReadableNumbersTest : public QObject, public EditorFixture {
  Q_OBJECT

 private slots:
  void init() { MakeEditor("/nonexistent/Start.kvs"); }
  void cleanup() { dlg_.reset(); }

  // A narrow cell shows exactly what a wide one shows, up to its edge: the
  // start of the number, cut off, with no ellipsis drawn in its place.
  void cellsShowTheStartCutAtTheEdge_data() {
    QTest::addColumn<Table>("table");
    QTest::addColumn<Extended>("value");
    const std::pair<const char*, Table> tables[] = {{"listing", Table::Listing},
                                                    {"editor", Table::Editor}};
    for (const auto& [name, table] : tables) {
      QTest::addRow("%s, -0.879...", name) << table << Extended(-0.87912345678901234L);
      QTest::addRow("%s, 1.255...E58", name) << table << Extended(1.25542034707734E58L);
      QTest::addRow("%s, 3.14159...", name) << table << Extended(3.14159265358979323L);
    }
  }
  void cellsShowTheStartCutAtTheEdge() {
    QFETCH(Table, table);
    QFETCH(Extended, value);
    Model m = EditorTestModel();
    m.PosX[2] = value;
    ShownTable shown(table, m);
    constexpr int Narrow = 70;
    const QImage narrow = shown.CellImage(Narrow);
    const QImage wide = shown.CellImage(500);
    // Past the text margin of the narrow cell the two differ: grid line, or
    // what the wide cell still draws.
    const QRect text(0, 0, Narrow - 6, narrow.height());
    QCOMPARE(narrow.copy(text), wide.copy(text));
    QCOMPARE(shown.ToolTip(), NumberText(value));
  }

  // The calculator's result shows the distance's leading digits.
  void resultShowsItsStart() {
    model_.PosX[2] = 1.23456789012345678e30L;
    Open();
    Box("EditCal1Part1")->setText(QStringLiteral("1"));
    Box("EditCal1Part2")->setText(QStringLiteral("2"));
    Press("Calculate1");
    QLineEdit* result = Box("EditResult1");
    const QString full = result->text();
    QVERIFY(result->fontMetrics().horizontalAdvance(full) > result->width());
    QCOMPARE(result->toolTip(), full);
    const QImage shownLong = result->grab().toImage();
    const QString start = full.left(4);
    result->setText(start);
    const QImage shownStart = result->grab().toImage();
    const QRect startArea(0, 0, result->fontMetrics().horizontalAdvance(start) + 2, result->height());
    QCOMPARE(shownLong.copy(startArea), shownStart.copy(startArea));
  }

  // Boxes keep their width; the tooltip holds what they hold, loaded or
  // typed.
  void boxesCarryTheirFullValue_data() {
    QTest::addColumn<QString>("box");
    for (const char* name : {"EditDT", "EditA1", "EditG3", "EditX", "EditW"}) {
      QTest::addRow("%s", name) << QString::fromLatin1(name);
    }
  }
  void boxesCarryTheirFullValue() {
    QFETCH(QString, box);
    Open();
    QLineEdit* edit = Box(box);
    const QSize size = edit->size();
    QCOMPARE(edit->toolTip(), edit->text());
    edit->clear();
    QTest::keyClicks(edit, Typed("0.00123456789012345"));
    QCOMPARE(edit->toolTip(), Typed("0.00123456789012345"));
    QCOMPARE(edit->size(), size);
  }
};

KELVORA_WINDOW_TEST(readable_numbers_test, ReadableNumbersTest)
#include "readable_numbers_test.moc"
