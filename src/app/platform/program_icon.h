#pragma once
// The program's picture: a few coloured taons on black.

#include <QIcon>
#include <QPixmap>

namespace kelvora::app {

// The name the installed icon has in the desktop's icon theme.
inline constexpr const char* ProgramIconName = "org.kelvora.Kelvora";

// The picture drawn in code.
QPixmap ProgramPixmap(int size);
// The installed theme icon; the drawn picture where no theme has it (a
// program run from its build folder).
QIcon ProgramIcon();

}  // namespace kelvora::app
