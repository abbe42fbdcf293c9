/*
 * Builds the editor's stock widgets. Heading makes a bold serif label sized to its text, then
 * places it by its top-left corner. IconButton makes a named push button with the parent style's
 * standard icon at a fixed rectangle. The two colour setters copy the widget's current palette,
 * change one or two roles and set it back, so every other role is kept.
 */
#include "app/editor/editor_look.h"

#include <QLabel>
#include <QPushButton>

#include "app/platform/fonts.h"

namespace kelvora::app {

QLabel* Heading(const QString& text, QWidget* parent, int left, int top) {
  auto* label = new QLabel(text, parent);
  label->setFont(SerifFont(13, true));
  label->adjustSize();
  label->move(left, top);
  return label;
}

void SetBaseColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Base, colour);
  // Text is set to black together with the base, whatever colour the base gets.
  palette.setColor(QPalette::Text, Qt::black);
  widget->setPalette(palette);
}

void SetTextColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
}

QPushButton* IconButton(const QString& name, const QString& text, QWidget* parent, const QRect& where,
                        QStyle::StandardPixmap icon) {
  auto* button = new QPushButton(parent->style()->standardIcon(icon), text, parent);
  button->setObjectName(name);
  button->setGeometry(where);
  return button;
}

}  // namespace kelvora::app
