/*
 * Sizes an overlay panel to its direct children and masks it to their union, so only the controls
 * take the mouse.
 */
#include "app/panels/overlay_panel.h"

#include <QRegion>

namespace kelvora::app {

OverlayPanel::OverlayPanel(QWidget* parent) : QWidget(parent) { move(0, 0); }

void OverlayPanel::ClaimControlsOnly() {
  QRegion controls;
  for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) controls += child->geometry();
  const QRect bounds = controls.boundingRect();
  // QRect::right() is left+width-1, so adding 1 makes the panel reach the far edge of the
  // outermost control.
  resize(bounds.right() + 1, bounds.bottom() + 1);
  setMask(controls);
}

}  // namespace kelvora::app
