/*
 * Builds the read-only listing grid and fills it from a model. The constructor creates the table
 * with one row per taon slot and three value columns, fixes every header size and pre-creates
 * every header and cell item. Fill then only rewrites those items' texts. CellText reads the same
 * items through a grid whose row 0 and column 0 stand for the headers. Double-clicks on the cells
 * or either header are caught by an event filter and reported as tableDoubleClicked.
 */
#include "app/panels/listing_table.h"

#include <QEvent>
#include <QHeaderView>
#include <algorithm>

#include "app/panels/listed_coordinates.h"
#include "app/platform/clipped_text.h"
#include "app/platform/locale_text.h"

namespace kelvora::app {

namespace {

QTableWidgetItem* ReadOnlyItem() {
  auto* item = new QTableWidgetItem;
  // Enabled and selectable but not editable, together with NoEditTriggers.
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return item;
}

}  // namespace

// MaxTaons rows and ListedAxes columns, so the shape never changes after construction.
ListingTable::ListingTable(QWidget* parent) : QTableWidget(MaxTaons, ListedAxes, parent) {
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // One Tab stop: the arrows move within the listing, Tab leaves it.
  setTabKeyNavigation(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ClipCellTexts(*this);
  horizontalHeader()->setDefaultSectionSize(80);
  // A minimum of 1 lets SetDefaultColumnWidth shrink columns down to one pixel.
  horizontalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setFixedHeight(18);
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(18);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  verticalHeader()->resizeSection(0, 20);
  verticalHeader()->resizeSection(1, 19);
  // Every header and cell item is created here, so Fill and CellText can use item() and the header
  // items without null checks.
  for (int c = 0; c < ListedAxes; ++c) setHorizontalHeaderItem(c, new QTableWidgetItem);
  for (int r = 0; r < MaxTaons; ++r) {
    setVerticalHeaderItem(r, new QTableWidgetItem);
    for (int c = 0; c < ListedAxes; ++c) setItem(r, c, ReadOnlyItem());
  }
  SetDefaultColumnWidth(80);
  // A double-click anywhere on the grid switches the listing, headers included.
  viewport()->installEventFilter(this);
  horizontalHeader()->viewport()->installEventFilter(this);
  verticalHeader()->viewport()->installEventFilter(this);
}

// Rows are written for slots 1..n, with n capped at MaxTaons. Model arrays are indexed from 1,
// while table rows start at 0, so slot i goes to row i-1.
void ListingTable::Fill(const Model& m, bool listVelocities) {
  for (int c = 0; c < ListedAxes; ++c) {
    horizontalHeaderItem(c)->setText(QString::fromLatin1(ListedHeads(listVelocities)[c]));
  }
  const int n = std::min(m.TaonCount, MaxTaons);
  for (int i = 1; i <= n; ++i) verticalHeaderItem(i - 1)->setText(QString::number(i));
  for (int i = 1; i <= n; ++i) {
    const bool present = m.TaonPresent[i] != 0;
    const std::array<Extended, ListedAxes> values = ListedValues(m, i, listVelocities);
    for (int c = 0; c < ListedAxes; ++c) {
      // A slot that is not present keeps its row number but shows empty cells.
      const QString text = present ? NumberText(values[c]) : QString();
      QTableWidgetItem* cell = item(i - 1, c);
      cell->setText(text);
      // The tooltip repeats the text, so a value too wide for its column can still be read in
      // full.
      cell->setToolTip(text);
    }
  }
}

void ListingTable::SetDefaultColumnWidth(int width) {
  // The width is clamped to at least 1, so a zero or negative width gives 1-pixel columns.
  width = std::max(width, 1);
  horizontalHeader()->setDefaultSectionSize(width);
  for (int c = 0; c < ListedAxes; ++c) horizontalHeader()->resizeSection(c, width);
  // The number column is the vertical header, so it gets the same width as the value columns.
  verticalHeader()->setFixedWidth(width);
}

QString ListingTable::CellText(int row, int column) const {
  // Example: (0,0) is the corner and is empty. (0,2) is the header of table column 1, and (3,1) is
  // cell (2,0).
  if (row == 0 && column == 0) return QString();
  if (row == 0) return horizontalHeaderItem(column - 1)->text();
  if (column == 0) return verticalHeaderItem(row - 1)->text();
  return item(row - 1, column - 1)->text();
}

bool ListingTable::eventFilter(QObject* watched, QEvent* event) {
  // The double-click is reported and then passed on unconsumed, so the views still handle it
  // normally.
  if (event->type() == QEvent::MouseButtonDblClick) emit tableDoubleClicked();
  return QTableWidget::eventFilter(watched, event);
}

}  // namespace kelvora::app
