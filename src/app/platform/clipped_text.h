#pragma once
// Numbers longer than their cell or box: the start of the text shows, cut
// at the edge with no ellipsis (the sign, leading digits and the exponent's
// start stay readable), and the whole text is in a tooltip.

#include <QString>

class QAbstractItemView;
class QLineEdit;

namespace kelvora::app {

// Every cell of `view` shows the start of its text, cut at the cell's edge.
void ClipCellTexts(QAbstractItemView& view);
// The box's tooltip follows its text, typed or set.
void TipWithFullText(QLineEdit& box);
// Sets `text` and shows its start rather than its end.
void SetTextShowingStart(QLineEdit& box, const QString& text);

}  // namespace kelvora::app
