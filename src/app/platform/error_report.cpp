/*
 * Turns an exception thrown by a command into the error box, through the Dialogs interface, so a
 * test's Dialogs receives it too.
 */
#include "app/platform/error_report.h"

#include <QString>

#include "app/platform/dialogs.h"

namespace kelvora::app {

void ErrorReport::Show(const std::exception& error) const {
  dialogs_.Error(parent_, ErrorBoxText(QString::fromStdString(error.what())));
}

// Only exceptions derived from std::exception are caught and shown; anything else propagates to
// the caller.
bool ErrorReport::Run(const std::function<void()>& command) const {
  try {
    command();
    return true;
  } catch (const std::exception& e) {
    Show(e);
    return false;
  }
}

}  // namespace kelvora::app
