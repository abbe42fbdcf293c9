/*
 * Shows the model's taons in a fixed grid of MaxTaons rows by ColumnCount columns. Every cell is
 * created once in the constructor, so later calls only change text. Public rows are counted as the
 * user sees them: row 0 is the header and row i is widget row i - 1. SetCell, CellText and the
 * current-row methods all make that shift. Fill writes the header from ListedHeads and the numbers
 * into column 0. For each present taon it writes the ListedValues as NumberText into columns 1 to
 * 3.
 */
#include "app/editor/editor_table.h"

#include <QHeaderView>
#include <algorithm>

#include "app/panels/listed_coordinates.h"
#include "app/platform/clipped_text.h"
#include "app/platform/locale_text.h"
#include "kelvora/errors.h"

namespace kelvora::app {

namespace {

constexpr int ColumnWidth = 92;
constexpr int RowHeight = 18;

// Column 0 holds the taon numbers, and each remaining column takes one of the ListedAxes values
// that ListedValues returns per taon.
static_assert(EditorTable::ColumnCount == 1 + ListedAxes);

}  // namespace

EditorTable::EditorTable(QWidget* parent) : QTableWidget(MaxTaons, ColumnCount, parent) {
  setObjectName(QStringLiteral("DaonsTable"));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  ClipCellTexts(*this);
  // The header row and the number column stand still like fixed cells: the
  // header is the horizontal header, the numbers a column the user cannot
  // select.
  verticalHeader()->hide();
  verticalHeader()->setMinimumSectionSize(RowHeight);
  verticalHeader()->setDefaultSectionSize(RowHeight);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setDefaultSectionSize(ColumnWidth);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->setSectionsClickable(false);

  for (int col = 0; col < ColumnCount; ++col) {
    setHorizontalHeaderItem(col, new QTableWidgetItem);
  }
  const QBrush fixedBackground = palette().button();
  for (int row = 0; row < MaxTaons; ++row) {
    auto* number = new QTableWidgetItem;
    // With no flags the number cells can be neither selected nor enabled, so column 0 acts as a
    // fixed column in button colours.
    number->setFlags(Qt::NoItemFlags);
    number->setBackground(fixedBackground);
    number->setForeground(palette().buttonText());
    setItem(row, 0, number);
    for (int col = 1; col < ColumnCount; ++col) {
      auto* cell = new QTableWidgetItem;
      cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      setItem(row, col, cell);
    }
  }
}

void EditorTable::Fill(const Model& model, bool listVelocities) {
  horizontalHeaderItem(0)->setText(listVelocities ? QStringLiteral("Velo") : QStringLiteral("Gravons"));
  for (int col = 1; col < ColumnCount; ++col) {
    horizontalHeaderItem(col)->setText(QString::fromLatin1(ListedHeads(listVelocities)[col - 1]));
  }
  // Taons past the table's rows have nowhere to go, so the count is clipped to MaxTaons.
  const int count = std::min(model.TaonCount, MaxTaons);
  for (int i = 1; i <= count; ++i) SetCell(0, i, QString::number(i));
  for (int i = 1; i <= count; ++i) {
    // An absent taon keeps its number in column 0 but gets empty coordinate cells.
    const bool present = model.TaonPresent[i] != 0;
    const std::array<Extended, ListedAxes> values = ListedValues(model, i, listVelocities);
    for (int col = 1; col < ColumnCount; ++col) {
      SetCell(col, i, present ? NumberText(values[col - 1]) : QString());
    }
  }
}

QString EditorTable::CellText(int col, int row) const {
  // A column outside 0..3 or a negative row throws. Row 0 reads the header. With rowCount() at
  // 100, row 100 reads widget row 99 and row 101 returns empty text.
  if (row < 0 || col < 0 || col >= ColumnCount) throw KelvoraError("Grid index out of range");
  if (row == 0) return horizontalHeaderItem(col)->text();
  if (row > rowCount()) return QString();
  return item(row - 1, col)->text();
}

// currentRow() is -1 when no cell is current; the clamp to 0 makes that taon row 1.
int EditorTable::CurrentTaonRow() const { return std::max(currentRow(), 0) + 1; }

// Column 1 is chosen because column 0 cannot be selected.
void EditorTable::SetCurrentTaonRow(int row) { setCurrentCell(row - 1, 1); }

void EditorTable::SetCell(int col, int row, const QString& text) {
  QTableWidgetItem* cell = item(row - 1, col);
  // Unchanged text is left alone, so a refill touches only cells whose text differs.
  if (cell->text() == text) return;
  cell->setText(text);
  // Fifteen digits rarely fit the column; the whole text shows on hovering.
  if (col > 0) cell->setToolTip(text);
}

}  // namespace kelvora::app
