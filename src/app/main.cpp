// The Kelvora desktop program: one main window over the simulation.

#include <QApplication>

#include "app/platform/dialogs.h"
#include "app/platform/program_icon.h"
#include "app/window/main_window.h"
#include "kelvora/atomic_file.h"
#include "kelvora/start_file.h"

int main(int argc, char** argv) {
  // A save that meets the file size limit fails with an error box rather
  // than ending the program.
  kelvora::IgnoreFileSizeSignal();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kelvora"));
  // Dialogs without a parent window show the program's icon too.
  QApplication::setWindowIcon(kelvora::app::ProgramIcon());
  kelvora::app::QtDialogs dialogs;
  kelvora::app::TMainForm mainForm(dialogs, kelvora::DefaultStartFilePath());
  // `kelvora FILE.kvl` opens the file as File > Open does, before the
  // window shows.
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) mainForm.OpenNamedFile(arguments.at(1));
  mainForm.show();
  return app.exec();
}
