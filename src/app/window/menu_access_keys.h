#pragma once
// The menus' access keys (Alt+F opens File, then N is New): one table of
// captions and the letter each one underlines, applied once the menus are
// built, so that the captions themselves stay as they are everywhere else.

class QMenuBar;
class QString;

namespace kelvora::app {

// Marks the access key of every menu and item whose caption the table
// knows and that has none yet; Qt shows the underline only while Alt is
// held, as the desktop does.
void SetMenuAccessKeys(QMenuBar* bar);

// `caption` with its access key marked ("&File" for "File"), or unchanged
// when the table does not know it.
QString WithAccessKey(const QString& caption);

}  // namespace kelvora::app
