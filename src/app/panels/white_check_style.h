#pragma once
// The look of a check box that sits on black: the style's own box is drawn
// in dark greys that vanish there. This one draws a white square, and in it
// a white tick when the box is checked, over the style the program uses for
// everything else.

#include <QProxyStyle>

namespace kelvora::app {

class WhiteCheckStyle : public QProxyStyle {
  Q_OBJECT

 public:
  // The box's side in pixels, its outline included.
  static constexpr int BoxSide = 11;

  WhiteCheckStyle();

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
};

}  // namespace kelvora::app
