#pragma once
// The one way a failed command reaches the user: the error box with the
// failure's message, for the main window, the editor and its calculators
// alike.

#include <exception>
#include <functional>

class QWidget;

namespace kelvora::app {

class Dialogs;

class ErrorReport {
 public:
  // Error boxes open over `parent`.
  ErrorReport(Dialogs& dialogs, QWidget* parent) : dialogs_(dialogs), parent_(parent) {}

  // Shows the error box for `error`.
  void Show(const std::exception& error) const;
  // Runs `command`; a failure ends it and is shown. Returns whether the
  // command ran to its end.
  bool Run(const std::function<void()>& command) const;

 private:
  Dialogs& dialogs_;
  QWidget* parent_;
};

}  // namespace kelvora::app
