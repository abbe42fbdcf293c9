#pragma once
// The command line of one subcommand: its positional arguments and its
// options, "--name value" or "--name=value" for those that take a value.
// An option is given at most once unless it is declared repeatable.

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kelvora::cli {

struct OptionInfo {
  std::string name;  // without the leading "--"
  bool takesValue = false;
  bool repeatable = false;  // may be given again; every value is kept
};

struct ParsedArgs {
  std::vector<std::string> positionals;
  // The values of each option given, in command-line order; a flag has one
  // empty value per use.
  std::map<std::string, std::vector<std::string>> options;
  bool help = false;

  bool Has(const std::string& name) const { return options.contains(name); }
  // The value of an option given once.
  std::optional<std::string> Value(const std::string& name) const;
  // Every value of a repeatable option, none when it was not given.
  std::vector<std::string> Values(const std::string& name) const;
};

// Splits `args` (the words after the subcommand's name). "--help" or "-h"
// anywhere sets `help`; "--" makes every later word positional. Throws
// UsageError for an unknown option, a missing value or an option that is
// not repeatable given twice.
ParsedArgs ParseArgs(const std::string& command, const std::vector<std::string>& args,
                     const std::vector<OptionInfo>& known);

// Requires exactly the positional arguments named in `names` ("IN.kvl", ..).
void RequirePositionals(const std::string& command, const ParsedArgs& args,
                        const std::vector<std::string>& names);

// The value of integer option `name`, a 64-bit count from `min` to `max`.
// Throws UsageError.
std::int64_t IntegerOption(const std::string& command, const std::string& name,
                           const std::string& text, std::int64_t min,
                           std::int64_t max = std::numeric_limits<std::int64_t>::max());


}  // namespace kelvora::cli
