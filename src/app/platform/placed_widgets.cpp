#include "app/platform/placed_widgets.h"

#include <QLabel>
#include <QLineEdit>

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
  return box;
}

}  // namespace kelvora::app
