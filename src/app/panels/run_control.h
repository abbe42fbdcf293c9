#pragma once
// The run control of the main window's right panel: "Go" (which reads
// "Stop" during a run), "Step" beside it for a single step between runs,
// the step counter "LTime" under its caption, the zero-velocity button
// "Null00" and two lamps that show whether a run is on.

#include "app/panels/overlay_panel.h"

class QPushButton;
class QToolButton;

namespace kelvora::app {

class DoubleClickLabel;
class ShapeCircle;

class RunControl : public OverlayPanel {
  Q_OBJECT

 public:
  explicit RunControl(QWidget* parent);

  // Go as the run's Stop button (the cancel kind, Esc) or as the start
  // button (the default kind, Enter), with the lamps to match.
  void SetRunning(bool running);
  // Whether `key` presses Go: Enter for the start button, Esc for Stop,
  // and only while Go is enabled.
  bool GoTakesKey(int key) const;
  void PressGo();

  // Step follows Go: usable when Go is and no run is going.
  void SetGoEnabled(bool enabled);
  bool GoEnabled() const;
  void SetNullEnabled(bool enabled);
  // "Yes Null" after the velocities were zeroed, "0" otherwise.
  void ShowVelocitiesZeroed(bool zeroed);
  void ShowStepCount(int count);
  // The count the label shows, which follows the run only while asked to.
  QString StepCountText() const;
  void ShowStepCountText(const QString& text);

 signals:
  void goClicked();
  void stepClicked();
  void nullClicked();
  void timeDoubleClicked();

 private:
  void EnableStep();

  QPushButton* go_ = nullptr;
  QToolButton* step_ = nullptr;
  bool goCancelKind_ = false;
  DoubleClickLabel* lTime_ = nullptr;
  QToolButton* null00_ = nullptr;
  ShapeCircle* shapeLime_ = nullptr;
  ShapeCircle* shapeRed_ = nullptr;
};

}  // namespace kelvora::app
