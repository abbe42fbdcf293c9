/*
 * Loads and saves configurations and text files, each operation running inside NamingPath with its
 * path. A load starts from the startup model, fills its record from the file, then unpacks it into
 * the model's values.
 */
#include "kelvora/config_io.h"

#include "kelvora/atomic_file.h"
#include "kelvora/config_file.h"
#include "kelvora/config_record.h"
#include "kelvora/file_error.h"
#include "kelvora/input_file.h"

namespace kelvora {

Model LoadConfiguration(const std::string& path) {
  Model m = StartupModel();
  NamingPath(path, [&] {
    // Only read: a read-only file is fine.
    const ConfigReadResult read = ReadConfigRecord(m, path, InputFile::Access::ReadOnly);
    // Here an open failure is an error, carried as the open's code.
    if (read.outcome == ReadOutcome::NotOpened) throw IoError(read.openErrorCode);
  });
  // Unpacking happens only after the whole record is read; a short file throws first, so no model
  // is returned.
  UnpackConfigRecord(m);
  return m;
}

void SaveConfiguration(Model& m, const std::string& path, LinkPolicy links) {
  NamingPath(path, [&] { WriteConfigRecord(m, path, links); });
}

std::string ReadTextFile(const std::string& path) {
  return NamingPath(path, [&] {
    InputFile file(path, InputFile::Access::ReadOnly);
    if (!file.IsOpen()) throw IoError(file.OpenErrorCode());
    // Reads no more than MaxTextFileBytes.
    std::string text = file.ReadAtMost(MaxTextFileBytes);
    file.Close();
    return text;
  });
}

void WriteTextFile(const std::string& path, const std::string& text, LinkPolicy links) {
  NamingPath(path, [&] { WriteFileAtomically(path, text, links); });
}

}  // namespace kelvora
