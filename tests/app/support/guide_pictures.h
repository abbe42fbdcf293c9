#pragma once
// Which of the guide's pictures a build makes.

#include <QString>

namespace kelvora::testing {

// The pictures under examples/ are drawn by the Python module from the
// example notebook; a build without the module has none to show.
inline bool PictureThisBuildMakes(const QString& name) {
  return KELVORA_GUIDE_HAS_NOTEBOOK_PLOT || !name.contains(QStringLiteral("examples/"));
}

}  // namespace kelvora::testing
