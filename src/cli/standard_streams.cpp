/*
 * Routes each file argument either to its file-based helper or, for "-", to standard input or
 * output, so the commands treat a stream and a path alike. Reads from standard input use an
 * InputFile that borrows descriptor 0 inside NamingPath, so their errors name "standard input".
 * Writes go through WriteStandardOutput. TextFormatArgument settles CSV or JSON from --format and
 * the name's extension, and FilesOnly drops "-" entries before files are compared for aliasing.
 */
#include "cli/standard_streams.h"

#include <unistd.h>

#include "cli/cli_errors.h"
#include "cli/standard_output.h"
#include "kelvora/config_record.h"
#include "kelvora/input_file.h"
#include "kelvora/quoted_value.h"

namespace kelvora::cli {

namespace {

// What a configuration file shorter than one record reports.
constexpr int ReadBeyondEndOfFile = 100;

// The only two texts --format accepts, compared as written, so "CSV" or "Json" is refused.
constexpr char CsvFormat[] = "csv";
constexpr char JsonFormat[] = "json";

}  // namespace

bool IsStandardStream(const std::string& argument) { return argument == StandardStreamArgument; }

std::string InputName(const std::string& argument) {
  return IsStandardStream(argument) ? StandardInputName : argument;
}

Model LoadConfigurationArgument(const std::string& argument) {
  // Only the exact text "-" takes the stream path; any other argument goes to LoadConfiguration
  // unchanged.
  if (!IsStandardStream(argument)) return LoadConfiguration(argument);
  // The startup model supplies the record buffer, whose size fixes how many bytes are read;
  // UnpackConfigRecord then fills the model from those bytes.
  Model m = StartupModel();
  NamingPath(StandardInputName, [&] {
    InputFile in = InputFile::Borrowing(STDIN_FILENO);
    // A short read, such as a pipe that closes partway through the record, throws IoError with
    // ReadBeyondEndOfFile under the name standard input; bytes after the record are left unread.
    if (in.Read(m.ConfigRecord.data(), m.ConfigRecord.size()) < m.ConfigRecord.size()) {
      throw IoError(ReadBeyondEndOfFile);
    }
  });
  UnpackConfigRecord(m);
  return m;
}

void SaveConfigurationArgument(Model& m, const std::string& argument) {
  if (!IsStandardStream(argument)) return SaveConfiguration(m, argument);
  // The record is packed from the model first, then its bytes are copied into one string for a
  // single checked write that throws FileError naming standard output.
  PackConfigRecord(m);
  WriteStandardOutput(
      std::string(reinterpret_cast<const char*>(m.ConfigRecord.data()), m.ConfigRecord.size()));
}

std::string ReadTextArgument(const std::string& argument) {
  if (!IsStandardStream(argument)) return ReadTextFile(argument);
  return NamingPath(StandardInputName, [] {
    return InputFile::Borrowing(STDIN_FILENO).ReadAtMost(MaxTextFileBytes);
  });
}

void WriteTextArgument(const std::string& argument, const std::string& text) {
  if (IsStandardStream(argument)) return WriteStandardOutput(text);
  WriteTextFile(argument, text);
}

TextFormat TextFormatArgument(const std::string& command, const std::string& argument,
                              const std::optional<std::string>& format) {
  // Without --format only a named file can be judged, by its extension; "-" has none and is a
  // usage error.
  if (!format) {
    if (IsStandardStream(argument)) {
      throw UsageError(command, "'-' needs --format csv or --format json");
    }
    return TextFormatOf(command, argument);
  }
  if (*format != CsvFormat && *format != JsonFormat) {
    throw UsageError(command, "--format must be csv or json, not " + QuotedValue(*format));
  }
  const TextFormat chosen = *format == CsvFormat ? TextFormat::Csv : TextFormat::Json;
  // A name with another extension is what --format says it is.
  const std::optional<TextFormat> named = TextFormatOfName(argument);
  // A name with no recognised extension takes the chosen format; only a .csv name with --format
  // json, or the reverse, is refused.
  if (named && *named != chosen) {
    throw UsageError(command,
                     "--format " + *format + " contradicts the name " + QuotedValue(argument));
  }
  return chosen;
}

std::vector<NamedFile> FilesOnly(std::vector<NamedFile> files) {
  // Taken by value, so the caller's list is untouched; every "-" entry is removed, whether it is
  // an input or an output.
  std::erase_if(files, [](const NamedFile& f) { return IsStandardStream(f.path); });
  return files;
}

}  // namespace kelvora::cli
