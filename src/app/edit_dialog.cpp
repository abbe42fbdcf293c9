/*
 * Constructs the taon editor over the caller's model and dialogs, keeping references to both and
 * the start file's path.
 */
#include "app/edit_dialog.h"

#include "app/dialogs.h"

namespace kelvora::app {

TEditDlg::TEditDlg(Model& model, Dialogs& dialogs, std::string startFilePath, QWidget* parent)
    : QDialog(parent), model_(model), dialogs_(dialogs), startFilePath_(std::move(startFilePath)) {
  setWindowTitle(QStringLiteral(" Editing of gravon's values"));
}

}  // namespace kelvora::app
