#include "app/editor/edit_dialog.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include "app/editor/editor_table.h"
#include "app/editor/parameter_boxes.h"
#include "app/editor/taon_fields.h"
#include "app/platform/locale_text.h"

namespace kelvora::app {

TEditDlg::TEditDlg(Model& model, Dialogs& dialogs, std::string startFilePath, QWidget* parent)
    : QDialog(parent),
      model_(model),
      dialogs_(dialogs),
      errors_(dialogs, this),
      startFilePath_(std::move(startFilePath)) {
  setObjectName(QStringLiteral("EditDlg"));
  setWindowTitle(QStringLiteral(" Editing of gravon's values"));
  setModal(true);
  BuildControls();
  table_->SetCurrentTaonRow(1);
  ConnectHandlers();
}

TEditDlg::~TEditDlg() = default;

void TEditDlg::ConnectHandlers() {
  connect(table_, &QTableWidget::currentCellChanged, this, [this] { DaonsTableClick(); });
  table_->viewport()->installEventFilter(this);
  connect(table_->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
          [this] { DaonsTableDblClick(); });
  connect(taonFields_, &TaonFields::submitClicked, this, &TEditDlg::SubmitClick);
  connect(taonFields_, &TaonFields::saveAsClicked, this, &TEditDlg::SaveasClick);
  // OK carries the result OK: the dialog closes with it once the handler
  // is done, whatever the handler met on the way.
  connect(OKBtn, &QPushButton::clicked, this, [this] {
    OKBtnClick();
    accept();
  });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TEditDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The boxes are loaded when the program shows the editor, never on a
  // repaint: an expose (a completion list, an error box or another window
  // going away) would replace what the user typed with the model's values.
  // A spontaneous show is the window system restoring the window, which
  // keeps the typed values too.
  if (!event->spontaneous()) FormPaint();
  CentreOnScreen();
}

bool TEditDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == table_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    DaonsTableDblClick();
  }
  return QDialog::eventFilter(watched, event);
}

void TEditDlg::CentreOnScreen() {
  const QScreen* screen = this->screen();
  if (screen == nullptr) return;
  QRect frame = frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  move(frame.topLeft());
}

void TEditDlg::FillEditorTable() { table_->Fill(model_, editorListVelocities_); }

void TEditDlg::FormPaint() {
  ++formPaintCount_;
  EditFileName->setText(QString::fromStdString(model_.CurrentFileName));
  taonFields_->Load(model_, table_->CurrentTaonRow());
  EditDT->setText(NumberText(model_.Dt));
  parameterBoxes_->Show(model_);
  FillEditorTable();
}

void TEditDlg::DaonsTableClick() {
  taonFields_->Load(model_, table_->CurrentTaonRow());
  FillEditorTable();
}

void TEditDlg::DaonsTableDblClick() {
  editorListVelocities_ = !editorListVelocities_;
  FillEditorTable();
}

void TEditDlg::SubmitClick() {
  errors_.Run([this] {
    taonFields_->StoreInto(model_);
    // The model now holds the taon as stored: show it as the program
    // writes numbers.
    taonFields_->Load(model_, table_->CurrentTaonRow());
    FillEditorTable();
  });
}

}  // namespace kelvora::app
