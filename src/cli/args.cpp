/*
 * Splits a subcommand's words into positional arguments and option values, checked against a list
 * of known options, and offers checks on the result. ParseArgs walks the words once, left to
 * right, and stores each option's values in a map keyed by the name without its dashes; Value and
 * Values read that map afterwards. RequirePositionals and IntegerOption are called after parsing,
 * and each turns a wrong count or an out-of-range number into a UsageError that names the command.
 */
#include "cli/args.h"

#include <limits>

#include "cli/cli_errors.h"
#include "kelvora/number_text.h"
#include "kelvora/quoted_value.h"

namespace kelvora::cli {

std::optional<std::string> ParsedArgs::Value(const std::string& name) const {
  const auto it = options.find(name);
  if (it == options.end()) return std::nullopt;
  // Every entry ParseArgs makes holds at least one value, so front() has an element to return; for
  // a repeatable option this is the first value given.
  return it->second.front();
}

std::vector<std::string> ParsedArgs::Values(const std::string& name) const {
  const auto it = options.find(name);
  return it == options.end() ? std::vector<std::string>{} : it->second;
}

namespace {

// A linear search in which the first entry with a matching name wins; it returns null for an
// unknown name.
const OptionInfo* FindOption(const std::vector<OptionInfo>& known, const std::string& name) {
  for (const OptionInfo& option : known) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

}  // namespace

ParsedArgs ParseArgs(const std::string& command, const std::vector<std::string>& args,
                     const std::vector<OptionInfo>& known) {
  ParsedArgs parsed;
  bool optionsEnded = false;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& word = args[k];
    // An empty word, a lone "-" and every word after "--" are positional; a word such as "-5" is
    // taken as an option and is rejected below.
    if (optionsEnded || word.size() < 2 || word[0] != '-') {
      parsed.positionals.push_back(word);
      continue;
    }
    // "--" itself is not stored anywhere.
    if (word == "--") { optionsEnded = true; continue; }
    // Help is tested before the "--" prefix check, so "-h" is not reported as an unknown
    // single-dash option.
    if (word == "--help" || word == "-h") { parsed.help = true; continue; }
    if (word.rfind("--", 0) != 0) throw UsageError(command, "unknown option " + QuotedValue(word));
    const std::size_t eq = word.find('=');
    // The name is the text between "--" and the first '=', so "--box=2=3" gives the name "box" and
    // the value "2=3".
    const std::string name = word.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
    const OptionInfo* option = FindOption(known, name);
    if (option == nullptr) throw UsageError(command, "unknown option " + QuotedValue("--" + name));
    // The duplicate is found before any value is read, so "--seed 1 --seed" reports "given twice"
    // rather than "needs a value".
    if (parsed.Has(name) && !option->repeatable) {
      throw UsageError(command, "option '--" + name + "' given twice");
    }
    std::string value;
    if (option->takesValue) {
      if (eq != std::string::npos) {
        value = word.substr(eq + 1);
      } else if (k + 1 < args.size()) {
        // The next word is taken whatever it looks like, so "--box -1" gives the value "-1";
        // advancing k keeps that word from being read again as positional.
        value = args[++k];
      } else {
        throw UsageError(command, "option '--" + name + "' needs a value");
      }
    } else if (eq != std::string::npos) {
      throw UsageError(command, "option '--" + name + "' takes no value");
    }
    // A flag stores an empty string, so Has() sees it and the number of values equals the number
    // of uses.
    parsed.options[name].push_back(value);
  }
  return parsed;
}

void RequirePositionals(const std::string& command, const ParsedArgs& args,
                        const std::vector<std::string>& names) {
  if (args.positionals.size() < names.size()) {
    // This indexes the first missing name: with names {"IN.kvl", "OUT.kvl"} and one positional,
    // the message is "missing OUT.kvl".
    throw UsageError(command, "missing " + names[args.positionals.size()]);
  }
  if (args.positionals.size() > names.size()) {
    // Only the first extra word is named.
    throw UsageError(command, "unexpected argument " + QuotedValue(args.positionals[names.size()]));
  }
}

std::int64_t IntegerOption(const std::string& command, const std::string& name,
                           const std::string& text, std::int64_t min, std::int64_t max) {
  std::int64_t value = 0;
  try {
    value = ParseInt64(text);
  } catch (const ConvertError& e) {
    // A parse failure from the core keeps its reason but is prefixed with "--name: ".
    throw UsageError(command, "--" + name + ": " + e.what());
  }
  // Both bounds are inclusive.
  if (value < min) {
    throw UsageError(command, "--" + name + " must be at least " + std::to_string(min));
  }
  if (value > max) {
    throw UsageError(command, "--" + name + " must be at most " + std::to_string(max));
  }
  return value;
}

}  // namespace kelvora::cli
