#include "app/editor/edit_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "app/editor/distance_calculator.h"
#include "app/platform/numeric_key_filter.h"
#include "app/editor/editor_table.h"
#include "app/platform/locale_text.h"
#include "kelvora/errors.h"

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
  connect(Submit, &QPushButton::clicked, this, &TEditDlg::SubmitClick);
  connect(Saveas, &QPushButton::clicked, this, &TEditDlg::SaveasClick);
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
  // Repaints that the window system asks for reach the native window as
  // expose events; the dialog's own updates of its controls do not, so a
  // reload there cannot feed on itself.
  if (!watchingWindow_ && windowHandle() != nullptr) {
    windowHandle()->installEventFilter(this);
    watchingWindow_ = true;
  }
  CentreOnScreen();
}

bool TEditDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle() && event->type() == QEvent::Expose) {
    if (windowHandle()->isExposed()) FormPaint();
  } else if (watched == table_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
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
  LoadFieldsFromRow(table_->CurrentTaonRow());
  EditDT->setText(NumberText(model_.Dt));
  for (int k = 0; k < ParamCount; ++k) paramBoxes_[k]->setText(NumberText(model_.GroupParams[k]));
  FillEditorTable();
}

void TEditDlg::LoadFieldsFromRow(int row) {
  NumberOfTaon->setText(QString::number(row));
  EditX->setText(NumberText(model_.PosX[row]));
  EditY->setText(NumberText(model_.PosY[row]));
  EditZ->setText(NumberText(model_.PosZ[row]));
  EditV->setText(NumberText(model_.VelX[row]));
  EditU->setText(NumberText(model_.VelY[row]));
  EditW->setText(NumberText(model_.VelZ[row]));
  DaoTrue->setChecked(model_.TaonPresent[row] != 0);
}

void TEditDlg::DaonsTableClick() {
  LoadFieldsFromRow(table_->CurrentTaonRow());
  FillEditorTable();
}

void TEditDlg::DaonsTableDblClick() {
  editorListVelocities_ = !editorListVelocities_;
  FillEditorTable();
}

void TEditDlg::SubmitClick() {
  errors_.Run([this] {
    const int i = ReadInteger(NumberOfTaon->text());
    if (i < 1 || i > MaxTaons) throw KelvoraError("Grid index out of range");
    // Each value is stored as soon as it has been read, so a bad box stops
    // the submission with the boxes before it already taken.
    model_.PosX[i] = ReadNumber(EditX->text());
    model_.PosY[i] = ReadNumber(EditY->text());
    model_.PosZ[i] = ReadNumber(EditZ->text());
    model_.VelX[i] = ReadNumber(EditV->text());
    model_.VelY[i] = ReadNumber(EditU->text());
    model_.VelZ[i] = ReadNumber(EditW->text());
    model_.TaonPresent[i] = DaoTrue->isChecked() ? 1 : 0;
    FillEditorTable();
  });
}

}  // namespace kelvora::app
