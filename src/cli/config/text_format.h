#pragma once
// Which of the tool's text formats a file name asks for.

#include <optional>
#include <string>

namespace kelvora::cli {

enum class TextFormat { Csv, Json };

// By the extension of `path`, ".csv" or ".json" in any case; nothing for
// any other.
std::optional<TextFormat> TextFormatOfName(const std::string& path);

// By the extension of `path`, ".csv" or ".json" in any case. Throws
// UsageError for `command` otherwise.
TextFormat TextFormatOf(const std::string& command, const std::string& path);

}  // namespace kelvora::cli
