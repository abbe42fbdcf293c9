#pragma once
// The drawing area above the bottom panel: shows the scene image and passes
// mouse presses and releases on to the window.

#include <QWidget>

namespace kelvora::app {

class SceneCanvas;

class SceneWidget : public QWidget {
  Q_OBJECT

 public:
  SceneWidget(const SceneCanvas& canvas, QWidget* parent);

 signals:
  void mousePressed(Qt::MouseButton button, int x, int y);
  void mouseReleased(Qt::MouseButton button, int x, int y);
  // Whole notches of the mouse wheel, positive away from the user.
  void wheelTurned(int notches);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  const SceneCanvas& canvas_;
  // Wheel turning not yet a whole notch (fine-grained wheels and pads).
  int wheelRest_ = 0;
};

}  // namespace kelvora::app
