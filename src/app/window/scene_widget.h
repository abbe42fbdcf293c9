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

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  const SceneCanvas& canvas_;
};

}  // namespace kelvora::app
