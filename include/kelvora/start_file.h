#pragma once
// The start file: one path, without a line end, naming the configuration to
// open at the next start.

#include <optional>
#include <string>

namespace kelvora {

// $XDG_CONFIG_HOME/kelvora/Start.kvs, else ~/.config/kelvora/Start.kvs.
std::string DefaultStartFilePath();

// The first line of the start file: up to the first line feed (10),
// carriage return (13) or end-of-file mark (26), or the end of the file.
// nullopt when the file cannot be opened; read and close errors throw
// IoError.
std::optional<std::string> ReadStartFile(const std::string& startPath);

// Replaces the start file with `target` and no line end, creating its
// folder first if needed. Throws IoError.
void WriteStartFile(const std::string& startPath, const std::string& target);

// Replaces the start file with an empty one, creating its folder if needed.
void CreateEmptyStartFile(const std::string& startPath);

}  // namespace kelvora
