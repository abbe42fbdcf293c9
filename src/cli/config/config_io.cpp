/*
 * Loads and saves configurations and plain text files for the tool, with each file operation run
 * inside NamingPath so that a failure carries the path. Loading reads the record into a startup
 * model and unpacks it afterwards; saving and text writes go through atomic replacement. It also
 * maps a file extension to a text format.
 */
#include "cli/config/config_io.h"

#include <algorithm>
#include <cctype>

#include "cli/cli_errors.h"
#include "cli/config/config_fields.h"
#include "kelvora/atomic_file.h"
#include "kelvora/config_file.h"
#include "kelvora/config_record.h"
#include "kelvora/file_path.h"
#include "kelvora/input_file.h"
#include "kelvora/quoted_value.h"

namespace kelvora::cli {

Model LoadConfiguration(const std::string& path) {
  // ReadConfigRecord fills a startup model rather than an empty one.
  Model m = StartupModel();
  NamingPath(path, [&] {
    // The tool only reads IN, so a read-only file is fine.
    const ConfigReadResult read = ReadConfigRecord(m, path, InputFile::Access::ReadOnly);
    // Only a file that could not be opened fails here; any other outcome goes on to the unpacking.
    if (read.outcome == ReadOutcome::NotOpened) throw IoError(read.openErrorCode);
  });
  // Unpacking runs after the read and outside NamingPath, so its errors carry no path.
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
    // No more than MaxTextFileBytes are read.
    std::string text = file.ReadAtMost(MaxTextFileBytes);
    file.Close();
    return text;
  });
}

void WriteTextFile(const std::string& path, const std::string& text, LinkPolicy links) {
  NamingPath(path, [&] { WriteFileAtomically(path, text, links); });
}

std::optional<TextFormat> TextFormatOfName(const std::string& path) {
  std::string ext = ExtensionOf(path);
  // The extension is lowercased, so "A.CSV" gives Csv; the unsigned char parameter keeps tolower
  // defined for bytes above 127.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == "csv") return TextFormat::Csv;
  if (ext == "json") return TextFormat::Json;
  return std::nullopt;
}

TextFormat TextFormatOf(const std::string& command, const std::string& path) {
  if (const std::optional<TextFormat> format = TextFormatOfName(path)) return *format;
  // A name with no known extension is a usage error, not a file error.
  throw UsageError(command, QuotedValue(path) + " does not end in .csv or .json");
}

}  // namespace kelvora::cli
