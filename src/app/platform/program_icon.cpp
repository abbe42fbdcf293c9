/*
 * Draws the program's picture on a 32-unit grid scaled to the requested size: a triangle of lines
 * with a coloured dot at each corner and one inside. ProgramIcon gathers four drawn sizes into one
 * icon and uses it when the desktop theme has no icon under ProgramIconName.
 */
#include "app/platform/program_icon.h"

#include <QPainter>

namespace kelvora::app {

QPixmap ProgramPixmap(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::black);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Units are scaled to pixels, so at size 64 s is 2. The corner (6, 24) lands at (12, 48), and
  // the pen is 2 pixels wide.
  const qreal s = size / 32.0;
  p.setPen(QPen(Qt::white, s));
  p.drawLine(QPointF(6 * s, 24 * s), QPointF(16 * s, 7 * s));
  p.drawLine(QPointF(16 * s, 7 * s), QPointF(26 * s, 24 * s));
  p.setPen(QPen(Qt::red, s));
  p.drawLine(QPointF(26 * s, 24 * s), QPointF(6 * s, 24 * s));
  // Three dots sit on the triangle's corners and one sits inside it, each with a radius of 2.5
  // units.
  const struct { qreal x, y; Qt::GlobalColor color; } taons[] = {
      {6, 24, Qt::green}, {16, 7, Qt::yellow}, {26, 24, Qt::red}, {16, 18, Qt::green}};
  p.setPen(Qt::NoPen);
  for (const auto& t : taons) {
    p.setBrush(t.color);
    p.drawEllipse(QPointF(t.x * s, t.y * s), 2.5 * s, 2.5 * s);
  }
  return pixmap;
}

QIcon ProgramIcon() {
  QIcon drawn;
  for (int size : {16, 32, 48, 64}) drawn.addPixmap(ProgramPixmap(size));
  // The theme's icon wins when it exists; the drawn sizes are only the fallback.
  return QIcon::fromTheme(QString::fromLatin1(ProgramIconName), drawn);
}

}  // namespace kelvora::app
