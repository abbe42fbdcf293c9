/*
 * Builds the About dialog as a fixed-size modal window with absolute pixel positions. A sunken
 * frame holds the program icon at both top corners, the product name in red and a version line.
 * Below the frame, an OK button accepts the dialog.
 */
#include "app/window/about_box.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "app/platform/fonts.h"
#include "app/platform/program_icon.h"

namespace kelvora::app {

namespace {

// Puts the 32x32 program icon into a 33x33 label that the parent owns, with its top-left corner at
// (x, y).
QLabel* Picture(QWidget* parent, int x, int y) {
  auto* label = new QLabel(parent);
  label->setPixmap(ProgramIcon().pixmap(32, 32));
  label->setGeometry(x, y, 33, 33);
  return label;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("About"));
  // A fixed size keeps every absolute position inside the window.
  setFixedSize(343, 222);
  setModal(true);

  auto* panel = new QFrame(this);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setGeometry(8, 8, 329, 169);
  Picture(panel, 280, 16);
  Picture(panel, 16, 16);

  auto* product = new QLabel(QStringLiteral("Kelvora"), panel);
  product->setObjectName(QStringLiteral("ProductName"));
  product->setFont(SerifFont(24));
  product->setStyleSheet(QStringLiteral("color: red"));
  product->move(107, 16);
  product->adjustSize();

  auto* version = new QLabel(QStringLiteral("Version 1.1"), panel);
  version->setObjectName(QStringLiteral("Version"));
  version->move(136, 48);
  version->adjustSize();

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKButton"));
  ok->setGeometry(135, 188, 75, 25);
  // As the default button, OK also answers the Enter key.
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace kelvora::app
