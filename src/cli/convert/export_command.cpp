// kelvora-cli export: a configuration as CSV or JSON.

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/config/text_format.h"
#include "cli/convert/config_csv.h"
#include "cli/convert/config_json.h"
#include "cli/output_aliases.h"
#include "cli/standard_streams.h"
#include "kelvora/config_io.h"

namespace kelvora::cli {

namespace {
// Passed to argument parsing, help and positional checks, so their messages name the subcommand.
constexpr char ExportCommandName[] = "export";
}

int ExportCommand(const Words& words) {
  const ParsedArgs args = ParseArgs(ExportCommandName, words, {{"format", true}});
  if (args.help) return PrintHelp(ExportCommandName);
  RequirePositionals(ExportCommandName, args, {"IN.kvl", "OUT.csv or OUT.json"});
  const std::string& out = args.positionals[1];
  // The format comes from --format when given, else from the output path, and is settled before
  // any file is touched.
  const TextFormat format = TextFormatArgument(ExportCommandName, out, args.Value("format"));
  // Runs before loading, so an output that would overwrite the input is refused without reading
  // anything.
  RefuseAliasedOutputs(ExportCommandName, FilesOnly({{"IN.kvl", args.positionals[0], NamedFile::Input},
                                        {"OUT", out, NamedFile::Output}}));
  const Model m = LoadConfigurationArgument(args.positionals[0]);
  // Only the chosen format is produced.
  WriteTextArgument(out, format == TextFormat::Csv ? ConfigToCsv(m) : ConfigToJson(m));
  return 0;
}

}  // namespace kelvora::cli
