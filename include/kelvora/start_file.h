#pragma once
// Internal API: shared by the program and the tool, may change in any release.
// The start file: one path, without a line end, naming the configuration to
// open at the next start.

#include <cstddef>
#include <optional>
#include <string>

namespace kelvora {

// The longest first line a start file may have: a path of any length Linux
// opens fits, and the read stays short whatever the file holds.
inline constexpr std::size_t MaxStartLineBytes = 4096;

// $XDG_CONFIG_HOME/kelvora/Start.kvs, else ~/.config/kelvora/Start.kvs.
std::string DefaultStartFilePath();

// The first line of the start file: up to the first line feed (10),
// carriage return (13), end-of-file mark (26) or NUL, or the end of the
// file. A NUL ends the line because no path can hold one: the path opened
// and every name derived from it are the same text. nullopt when the file
// cannot be opened; a start file that is a named pipe or a device, a first
// line longer than MaxStartLineBytes, and read and close errors throw
// IoError. Reads at most MaxStartLineBytes + 1 bytes.
std::optional<std::string> ReadStartFile(const std::string& startPath);

// The path the start file keeps for `path`, a configuration just opened or
// saved: absolute, so that the program started from another folder opens
// the same file. A relative path is joined to the current folder with its
// "." parts left out (".." is kept: behind a link it is not the folder
// above). An absolute or empty path, or any path while the current folder
// cannot be named (it was removed), is returned as it is.
std::string StartTargetFor(const std::string& path);

// Replaces the start file with `target` and no line end, creating its
// folder first if needed. Throws IoError.
void WriteStartFile(const std::string& startPath, const std::string& target);

// Replaces the start file with an empty one, creating its folder if needed.
void CreateEmptyStartFile(const std::string& startPath);

}  // namespace kelvora
