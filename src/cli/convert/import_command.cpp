// kelvora-cli import: a configuration from CSV or JSON.

#include <cstdio>

#include "cli/args.h"
#include "cli/cli_errors.h"
#include "cli/commands.h"
#include "cli/config/config_fields.h"
#include "cli/config/setting_option.h"
#include "cli/config/text_format.h"
#include "cli/convert/config_csv.h"
#include "cli/convert/config_json.h"
#include "cli/output_aliases.h"
#include "cli/standard_error.h"
#include "cli/standard_streams.h"
#include "kelvora/config_io.h"
#include "kelvora/quoted_value.h"

namespace kelvora::cli {

namespace {
constexpr char ImportCommandName[] = "import";
}

int ImportCommand(const Words& words) {
  // --set and --format both take values.
  const ParsedArgs args = ParseArgs(ImportCommandName, words, {{"set", true, true}, {"format", true}});
  if (args.help) return PrintHelp(ImportCommandName);
  RequirePositionals(ImportCommandName, args, {"IN.csv or IN.json", "OUT.kvl"});
  // Settings are parsed before any file is read, so a bad --set fails first.
  const std::vector<Setting> settings = ParseSettings(ImportCommandName, args.Values("set"));
  const std::string& in = args.positionals[0];
  const TextFormat format = TextFormatArgument(ImportCommandName, in, args.Value("format"));
  RefuseAliasedOutputs(ImportCommandName, FilesOnly({{"IN", in, NamedFile::Input},
                                        {"OUT.kvl", args.positionals[1], NamedFile::Output}}));
  const std::string text = ReadTextArgument(in);
  // The model the reader fills over; whatever the text does not cover keeps the values from
  // StartupModel.
  Model m = StartupModel();
  Notes notes;
  try {
    if (format == TextFormat::Csv) {
      ConfigFromCsv(text, m, notes);
    } else {
      ConfigFromJson(text, m, notes);
    }
  } catch (DataError& e) {
    // Caught by reference, so the path is added to the very object that is rethrown.
    e.SetPath(InputName(in));
    throw;
  }
  // The user should see which stored values an edit replaced.
  for (const std::string& note : notes) WriteStandardError(EscapedText(note) + "\n");
  // Settings are applied after the import, so they override values taken from the text.
  ApplySettings(m, settings);
  // Written only after the read and the settings have succeeded.
  SaveConfigurationArgument(m, args.positionals[1]);
  return 0;
}

}  // namespace kelvora::cli
