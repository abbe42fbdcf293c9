/*
 * Maps a file name's extension, compared without regard to case, to the CSV or JSON text format.
 * TextFormatOf makes a name with no match a usage error for the command.
 */
#include "cli/config/text_format.h"

#include <algorithm>
#include <cctype>

#include "cli/cli_errors.h"
#include "kelvora/file_path.h"
#include "kelvora/quoted_value.h"

namespace kelvora::cli {

std::optional<TextFormat> TextFormatOfName(const std::string& path) {
  std::string ext = ExtensionOf(path);
  // Lowercasing makes ".JSON" and ".json" the same; the unsigned char parameter keeps tolower
  // defined for bytes above 127.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == "csv") return TextFormat::Csv;
  if (ext == "json") return TextFormat::Json;
  return std::nullopt;
}

TextFormat TextFormatOf(const std::string& command, const std::string& path) {
  if (const std::optional<TextFormat> format = TextFormatOfName(path)) return *format;
  // The message quotes the whole path, not just its extension.
  throw UsageError(command, QuotedValue(path) + " does not end in .csv or .json");
}

}  // namespace kelvora::cli
