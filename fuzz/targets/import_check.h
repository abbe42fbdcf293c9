#pragma once
// What both import fuzzers do: any text imports or gives a data error, and
// a configuration that imported exports as CSV and as JSON, each export
// importing to the same record.

#include <cstddef>
#include <cstdint>
#include <string>

#include "kelvora/model.h"

namespace kelvora::fuzz {

using Importer = void (*)(const std::string& text, Model& m);

// Imports the input with `import` into a fresh model and, unless it gives a
// data error, checks the round trips. Returns 0.
int FuzzImport(const std::uint8_t* data, std::size_t size, Importer import);

}  // namespace kelvora::fuzz
