#pragma once
// Bytes as a saved configuration holds them, for the window tests that
// compare files byte for byte.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstring>

#include "kelvora/extended.h"

namespace kelvora::app::testing {

// The ten bytes that carry v, as a configuration record stores them.
inline QByteArray BytesOf(Extended v) {
  char bytes[ExtendedBytes];
  std::memcpy(bytes, &v, sizeof bytes);
  return QByteArray(bytes, sizeof bytes);
}

// The whole file, or nothing when it cannot be read.
inline QByteArray FileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  return file.readAll();
}

}  // namespace kelvora::app::testing
