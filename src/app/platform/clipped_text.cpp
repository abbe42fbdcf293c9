#include "app/platform/clipped_text.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTableView>

namespace kelvora::app {

void ClipCellTexts(QAbstractItemView& view) {
  view.setTextElideMode(Qt::ElideNone);
  // A wrapped number would hide its second line below the cell.
  if (auto* table = qobject_cast<QTableView*>(&view)) table->setWordWrap(false);
}

void TipWithFullText(QLineEdit& box) {
  QObject::connect(&box, &QLineEdit::textChanged, &box, &QWidget::setToolTip);
}

void SetTextShowingStart(QLineEdit& box, const QString& text) {
  box.setText(text);
  // setText leaves the cursor at the end, and a box scrolls to its cursor.
  box.setCursorPosition(0);
}

}  // namespace kelvora::app
