#pragma once
// The program's picture: a few coloured taons on black.

#include <QPixmap>

namespace kelvora::app {

QPixmap ProgramPixmap(int size);

}  // namespace kelvora::app
