/*
 * Moves the model's fixed-size configuration record between a file and m.ConfigRecord as raw
 * bytes. Writing first packs the model into the record, then replaces the file atomically.
 */
#include "kelvora/config_file.h"

#include <string_view>

#include "kelvora/atomic_file.h"
#include "kelvora/config_record.h"
#include "kelvora/errors.h"
#include "kelvora/input_file.h"

namespace kelvora {

namespace {
constexpr int ReadBeyondEndOfFile = 100;
}

ConfigReadResult ReadConfigRecord(Model& m, const std::string& path, InputFile::Access access) {
  InputFile file(path, access);
  // An open failure is returned rather than thrown, so each caller chooses how to report it.
  if (!file.IsOpen()) return {ReadOutcome::NotOpened, file.OpenErrorCode()};
  // A short file is an error, not a partial load.
  if (file.Read(m.ConfigRecord.data(), m.ConfigRecord.size()) < m.ConfigRecord.size()) {
    throw IoError(ReadBeyondEndOfFile);
  }
  file.Close();
  return {ReadOutcome::Loaded, 0};
}

void WriteConfigRecord(Model& m, const std::string& path, LinkPolicy links) {
  PackConfigRecord(m);
  WriteFileAtomically(path,
                      std::string_view(reinterpret_cast<const char*>(m.ConfigRecord.data()),
                                       m.ConfigRecord.size()),
                      links);
}

}  // namespace kelvora
