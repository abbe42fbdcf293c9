#include "app/platform/placed_widgets.h"

#include <QLabel>
#include <QLineEdit>

#include "app/platform/clipped_text.h"

namespace kelvora::app {

QLabel* PlacedLabel(const QString& text, QWidget* parent, int left, int top) {
  auto* label = new QLabel(text, parent);
  label->adjustSize();
  label->move(left, top);
  return label;
}

QLineEdit* PlacedBox(const QString& name, QWidget* parent, const QRect& where) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setGeometry(where);
  // Boxes keep their designed width; a value longer than that is read in
  // full from the tooltip.
  TipWithFullText(*box);
  return box;
}

}  // namespace kelvora::app
