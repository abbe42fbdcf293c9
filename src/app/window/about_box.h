#pragma once
// The about box: product name, version and the program's picture.

#include <QDialog>

namespace kelvora::app {

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);
};

}  // namespace kelvora::app
