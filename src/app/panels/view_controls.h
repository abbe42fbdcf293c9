#pragma once
// The view controls of the main window's right panel: nine arrow buttons
// that turn, zoom and stop the image, and the track bar that sets how far
// one press or one dragged pixel goes.

#include <optional>

#include "app/panels/overlay_panel.h"
#include "kelvora/extended.h"

class QSlider;

namespace kelvora::app {

class ViewControls : public OverlayPanel {
  Q_OBJECT

 public:
  explicit ViewControls(QWidget* parent);

  // What the track bar's position stands for: radians per press or pixel
  // and the zoom unit. nullopt for a position the bar should never reach.
  struct Steps {
    Extended angle, zoom;
  };
  std::optional<Steps> TrackSteps() const;

 signals:
  void daoTetaClicked();
  void daoTeta1Clicked();
  void daoPsiClicked();
  void daoPsi1Clicked();
  void daoPhiClicked();
  void daoPhi1Clicked();
  void daoStopClicked();
  void daoForvardClicked();
  void daoBackClicked();
  void trackBarChanged();

 private:
  void CreateButtons();
  void CreateTrackBar();

  QSlider* trackBar_ = nullptr;
};

}  // namespace kelvora::app
