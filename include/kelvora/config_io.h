#pragma once
// Stable API: kept source-compatible within a major version.
// Configuration and text files read and written whole, each failure turned
// into a FileError that names the path.

#include <cstddef>
#include <string>

#include "kelvora/atomic_file.h"
#include "kelvora/model.h"

namespace kelvora {

// The largest CSV or JSON file read: an exported configuration is about a
// tenth of a mebibyte, so this leaves room for any layout of one.
inline constexpr std::size_t MaxTextFileBytes = std::size_t{4} << 20;

// Loads `path` as the program's Open does: the record read into a fresh
// model's buffer (which keeps the file's unused bytes) and copied in; but
// the file is opened for reading only.
Model LoadConfiguration(const std::string& path);

// Packs `m` and replaces `path` with the record, atomically; `links` as the
// core's writer takes them.
void SaveConfiguration(Model& m, const std::string& path, LinkPolicy links = LinkPolicy::Follow);

// The whole of a regular file of at most MaxTextFileBytes; anything larger
// is refused with "File too large", a larger regular file without reading it.
std::string ReadTextFile(const std::string& path);

// Replaces `path` with `text`, atomically.
void WriteTextFile(const std::string& path, const std::string& text,
                   LinkPolicy links = LinkPolicy::Follow);

}  // namespace kelvora
