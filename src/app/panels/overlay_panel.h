#pragma once
// A panel whose controls interleave with another panel's controls on the
// same parent, each at its designed pixel position. The panel starts at
// the parent's top-left corner and takes the mouse only over its own
// controls, so clicks between them reach the panels beneath.

#include <QWidget>

namespace kelvora::app {

class OverlayPanel : public QWidget {
  Q_OBJECT

 public:
  explicit OverlayPanel(QWidget* parent);

 protected:
  // Called once the controls are placed: sizes the panel to reach its last
  // control and limits its area to the controls.
  void ClaimControlsOnly();
};

}  // namespace kelvora::app
