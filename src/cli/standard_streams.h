#pragma once
// "-" in place of a file: standard input for what export, import and show
// read, standard output for what export and import write. CSV and JSON on
// a stream have no extension to tell their format, so --format names it.

#include <optional>
#include <string>
#include <vector>

#include "cli/config/text_format.h"
#include "cli/output_aliases.h"
#include "kelvora/config_io.h"
#include "kelvora/model.h"

namespace kelvora::cli {

inline constexpr char StandardStreamArgument[] = "-";
inline constexpr char StandardInputName[] = "standard input";

bool IsStandardStream(const std::string& argument);

// The name messages give an input: "standard input" for "-".
std::string InputName(const std::string& argument);

// LoadConfiguration, or for "-" the first record of standard input, which
// may be any kind of file (a pipe, a terminal); the rest is not read.
Model LoadConfigurationArgument(const std::string& argument);

// SaveConfiguration, or for "-" the record written to standard output.
void SaveConfigurationArgument(Model& m, const std::string& argument);

// ReadTextFile, or for "-" standard input, bounded alike by
// MaxTextFileBytes.
std::string ReadTextArgument(const std::string& argument);

// WriteTextFile, or for "-" standard output.
void WriteTextArgument(const std::string& argument, const std::string& text);

// The format of a CSV or JSON argument: `format` ("csv" or "json") when
// given, otherwise the extension. "-" needs `format`; a ".csv" or ".json"
// name that says the other format is a usage error for `command`.
TextFormat TextFormatArgument(const std::string& command, const std::string& argument,
                              const std::optional<std::string>& format);

// `files` without the standard streams, which are never the same file as
// another argument.
std::vector<NamedFile> FilesOnly(std::vector<NamedFile> files);

}  // namespace kelvora::cli
