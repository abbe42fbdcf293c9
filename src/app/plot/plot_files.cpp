/*
 * Builds the run plot's export contents and writes them. RunLogText assembles the CSV text from
 * the core's run log header and rows. PngOf encodes a widget's current pixels. WriteExport hands
 * either result to the core's atomic file writer.
 */
#include "app/plot/plot_files.h"

#include <QBuffer>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include "kelvora/atomic_file.h"
#include "kelvora/run_log.h"

namespace kelvora::app {

std::string RunLogText(const std::vector<RunStats>& samples) {
  std::string text = RunLogHeaderLine();
  // The header comes first, then one row per sample in order; with no samples the text is the
  // header alone.
  for (const RunStats& s : samples) text += RunLogRow(s);
  return text;
}

QByteArray PngOf(QWidget& widget) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // grab renders the widget as it looks now into a pixmap, which is encoded as PNG into the
  // in-memory buffer backing bytes.
  widget.grab().save(&buffer, "PNG");
  return bytes;
}

void WriteExport(const QString& path, const std::string& bytes) {
  // The QString path is converted to std::string for the core writer, which replaces the file
  // completely or throws.
  WriteFileAtomically(path.toStdString(), bytes);
}

}  // namespace kelvora::app
