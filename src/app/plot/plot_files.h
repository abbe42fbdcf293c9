#pragma once
// What the run plot saves: its samples as the run log's CSV text, and a
// widget's pixels as PNG bytes, both written whole through the one atomic
// writer.

#include <QByteArray>
#include <string>
#include <vector>

#include "kelvora/run_stats.h"

class QWidget;

namespace kelvora::app {

// The run log header and one row per sample, as `kelvora-cli run --log`
// writes them.
std::string RunLogText(const std::vector<RunStats>& samples);

// The widget as it is drawn now, encoded as PNG.
QByteArray PngOf(QWidget& widget);

// Replaces `path` with `bytes`: completely, or not at all with an IoError.
void WriteExport(const QString& path, const std::string& bytes);

}  // namespace kelvora::app
