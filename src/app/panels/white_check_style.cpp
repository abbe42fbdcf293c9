#include "app/panels/white_check_style.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>

namespace kelvora::app {

namespace {

// The tick through the box's inside, as fractions of its side: down to the
// bottom third, then up to the top right.
void DrawTick(QPainter& p, const QRectF& inside) {
  QPainterPath tick;
  tick.moveTo(inside.left() + 0.15 * inside.width(), inside.top() + 0.5 * inside.height());
  tick.lineTo(inside.left() + 0.4 * inside.width(), inside.top() + 0.78 * inside.height());
  tick.lineTo(inside.left() + 0.88 * inside.width(), inside.top() + 0.18 * inside.height());
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(tick);
}

}  // namespace

// The application's style underneath, whatever it is when drawn.
WhiteCheckStyle::WhiteCheckStyle() : QProxyStyle(static_cast<QStyle*>(nullptr)) {}

void WhiteCheckStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const {
  if (element != PE_IndicatorCheckBox) return QProxyStyle::drawPrimitive(element, option, painter, widget);
  painter->save();
  const QRect box(option->rect.left(), option->rect.top() + (option->rect.height() - BoxSide) / 2, BoxSide, BoxSide);
  painter->fillRect(box, Qt::black);
  painter->setPen(QPen(Qt::white, 1));
  painter->drawRect(box.adjusted(0, 0, -1, -1));
  if (option->state & State_On) DrawTick(*painter, QRectF(box).adjusted(1, 1, -1, -1));
  painter->restore();
}

int WhiteCheckStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  if (metric == PM_IndicatorWidth || metric == PM_IndicatorHeight) return BoxSide;
  return QProxyStyle::pixelMetric(metric, option, widget);
}

}  // namespace kelvora::app
