#pragma once
// The editor's shared look: bold serif headings, coloured boxes and push
// buttons with the style's stock icons, at fixed pixel positions.

#include <QColor>
#include <QPalette>
#include <QStyle>

class QLabel;
class QPushButton;
class QRect;
class QString;
class QWidget;

namespace kelvora::app {

constexpr int EditorBoxHeight = 21;
constexpr int EditorButtonHeight = 25;
inline const QColor EditorBlue{0x00, 0x00, 0xFF};

// A bold heading sized to its text, its top-left corner at (left, top).
QLabel* Heading(const QString& text, QWidget* parent, int left, int top);
// A box on `colour` with black text.
void SetBaseColour(QWidget* widget, const QColor& colour);
void SetTextColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour);
// A push button named `name` with a stock icon, filling `where`.
QPushButton* IconButton(const QString& name, const QString& text, QWidget* parent, const QRect& where,
                        QStyle::StandardPixmap icon);

}  // namespace kelvora::app
