// The order Tab walks through the window: the pages and what they show,
// the file name, then the right panel's left column from top to bottom
// (the run's switches, dt, the amplitude, the view buttons row by row, the
// zero-velocity button, Step and Go), then the parameters group by group
// and the group ranges.

#include <QStringList>
#include <QWidget>

#include "app/window/main_window.h"

namespace kelvora::app {

namespace {

QStringList KeyboardOrder() {
  QStringList names = {
      QStringLiteral("PageControl"), QStringLiteral("DaonsTable"), QStringLiteral("Comment"),
      QStringLiteral("FName"),       QStringLiteral("ShowList"),   QStringLiteral("EditDT"),
      QStringLiteral("Cool"),        QStringLiteral("FV"),         QStringLiteral("TrackBar"),
      QStringLiteral("DaoBack"),     QStringLiteral("DaoTeta"),    QStringLiteral("DaoPsi"),
      QStringLiteral("DaoPhi"),      QStringLiteral("DaoStop"),    QStringLiteral("DaoPhi1"),
      QStringLiteral("DaoForvard"),  QStringLiteral("DaoTeta1"),   QStringLiteral("DaoPsi1"),
      QStringLiteral("Null00"),      QStringLiteral("Step"),       QStringLiteral("Go"),
  };
  for (int group = 1; group <= 3; ++group) {
    for (const char letter : {'A', 'B', 'C', 'D', 'F', 'G'}) {
      names << QStringLiteral("Edit%1%2").arg(QLatin1Char(letter)).arg(group);
    }
  }
  names << QStringLiteral("Edit1") << QStringLiteral("Edit2") << QStringLiteral("Edit3");
  return names;
}

}  // namespace

void TMainForm::setKeyboardOrder() {
  for (const QString& name : KeyboardOrder()) {
    if (auto* stop = findChild<QWidget*>(name)) keyboardOrder_ << stop;
  }
}

// Qt's own focus chain follows the order the controls were made in, which
// interleaves the three panels of the right side; the window walks its own
// list instead. Hidden and disabled controls are passed over.
bool TMainForm::focusNextPrevChild(bool next) {
  const QWidget* focus = focusWidget();
  const qsizetype count = keyboardOrder_.size();
  qsizetype at = -1;
  for (qsizetype i = 0; i < count && at < 0; ++i) {
    if (keyboardOrder_[i] == focus || keyboardOrder_[i]->focusProxy() == focus) at = i;
  }
  if (at < 0) return QMainWindow::focusNextPrevChild(next);
  for (qsizetype k = 1; k < count; ++k) {
    QWidget* stop = keyboardOrder_[(at + (next ? k : count - k)) % count];
    if (stop->isVisible() && stop->isEnabled() && (stop->focusPolicy() & Qt::TabFocus)) {
      stop->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
  }
  return false;
}

}  // namespace kelvora::app
