#pragma once
// The file steps of the subcommands, each failure turned into a FileError
// that names the path.

#include <string>

#include "kelvora/model.h"

namespace kelvora::cli {

// Loads `path` as the program's Open does: the record read into a fresh
// model's buffer (which keeps the file's unused bytes) and copied in.
Model LoadConfiguration(const std::string& path);

// Packs `m` and replaces `path` with the record, atomically.
void SaveConfiguration(Model& m, const std::string& path);

std::string ReadTextFile(const std::string& path);

// Replaces `path` with `text`, atomically.
void WriteTextFile(const std::string& path, const std::string& text);

enum class TextFormat { Csv, Json };

// By the extension of `path`, ".csv" or ".json" in any case. Throws
// UsageError for `command` otherwise.
TextFormat TextFormatOf(const std::string& command, const std::string& path);

}  // namespace kelvora::cli
