#pragma once
// Stable API: kept source-compatible within a major version.
// Reading and writing the one record of a configuration file.

#include <string>

#include "kelvora/input_file.h"
#include "kelvora/atomic_file.h"
#include "kelvora/model.h"

namespace kelvora {

enum class ReadOutcome { Loaded, NotOpened };

struct ConfigReadResult {
  ReadOutcome outcome = ReadOutcome::NotOpened;
  // Run-time error code of the failed open (IoError(code) states it); 0
  // when the record was loaded.
  int openErrorCode = 0;
};

// Reads the first ConfigRecordSize bytes of `path` into m.ConfigRecord; the
// caller unpacks them. The window's Open asks for reading and writing, so a
// file that may not be written is NotOpened there; a tool that only reads
// the file asks for ReadOnly. Anything but a regular file (a directory, a
// named pipe, a device) is NotOpened, without waiting on it. A file shorter than
// one record throws IoError(100) with the bytes it did have at the start of
// m.ConfigRecord and the rest of the buffer as it was; the model itself is
// untouched by any failure. Read and close errors throw IoError.
ConfigReadResult ReadConfigRecord(Model& m, const std::string& path,
                                  InputFile::Access access = InputFile::Access::ReadWrite);

// Packs the model into m.ConfigRecord and replaces the file at `path` with
// it. Throws IoError; a failed write leaves the earlier file as it was.
void WriteConfigRecord(Model& m, const std::string& path,
                       LinkPolicy links = LinkPolicy::Follow);

}  // namespace kelvora
