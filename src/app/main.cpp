// The Kelvora desktop program: one main window over the simulation.

#include <QApplication>

#include "app/platform/dialogs.h"
#include "app/window/main_window.h"
#include "kelvora/start_file.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kelvora"));
  kelvora::app::QtDialogs dialogs;
  kelvora::app::TMainForm mainForm(dialogs, kelvora::DefaultStartFilePath());
  mainForm.show();
  return app.exec();
}
