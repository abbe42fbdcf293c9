/*
 * Paints the SceneCanvas image it holds by reference, so that canvas has to outlive the widget.
 * Mouse presses, releases and wheel turns leave as signals carrying widget coordinates or notch
 * counts.
 */
#include "app/window/scene_widget.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>

#include "app/window/scene_canvas.h"

namespace kelvora::app {

SceneWidget::SceneWidget(const SceneCanvas& canvas, QWidget* parent) : QWidget(parent), canvas_(canvas) {
  // Qt then leaves the background alone; paintEvent fills black itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
}

void SceneWidget::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.fillRect(event->rect(), Qt::black);
  p.drawImage(0, 0, canvas_.Image());
}

void SceneWidget::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  emit mousePressed(event->button(), pos.x(), pos.y());
}

void SceneWidget::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  emit mouseReleased(event->button(), pos.x(), pos.y());
}

void SceneWidget::wheelEvent(QWheelEvent* event) {
  // One notch is 120 eighths of a degree.
  constexpr int Notch = QWheelEvent::DefaultDeltasPerStep;
  wheelRest_ += event->angleDelta().y();
  // E.g. two turns of 60 each: the first leaves a rest of 60 and emits nothing, the second reaches
  // 120 and emits 1.
  const int notches = wheelRest_ / Notch;
  wheelRest_ -= notches * Notch;
  event->accept();
  if (notches != 0) emit wheelTurned(notches);
}

}  // namespace kelvora::app
