#pragma once
// The model's colours (0x00BBGGRR) as Qt colours and back.

#include <QColor>

#include "kelvora/canvas.h"

namespace kelvora::app {

QColor ToQColor(Color c);
Color FromQRgb(unsigned int rgb);

}  // namespace kelvora::app
