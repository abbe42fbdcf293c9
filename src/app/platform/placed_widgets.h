#pragma once
// Captions and edit boxes at fixed pixel positions, as the main window's
// panel and the editor place them.

#include <QString>

class QLabel;
class QLineEdit;
class QRect;
class QWidget;

namespace kelvora::app {

// A caption sized to its text, its top-left corner at (left, top).
QLabel* PlacedLabel(const QString& text, QWidget* parent, int left, int top);

// An empty edit box named `name` that fills `where`.
QLineEdit* PlacedBox(const QString& name, QWidget* parent, const QRect& where);

}  // namespace kelvora::app
