// kelvora-cli random: a seeded random starting configuration.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "cli/args.h"
#include "cli/cli_errors.h"
#include "cli/commands.h"
#include "cli/config/setting_option.h"
#include "cli/real_argument.h"
#include "kelvora/config_io.h"
#include "kelvora/quoted_value.h"
#include "kelvora/random_start.h"

namespace kelvora::cli {

namespace {

// The name used in every usage error and for the help text of this command.
constexpr char RandomCommandName[] = "random";

// Any 64-bit seed, written in decimal digits alone.
std::uint64_t SeedOption(const std::string& text) {
  std::uint64_t seed = 0;
  const char* end = text.data() + text.size();
  // from_chars takes digits only, with no sign, spaces or prefix, so "+5", " 5" and "0x10" are
  // rejected, and a value above 18446744073709551615 fails with result_out_of_range.
  const auto [ptr, error] = std::from_chars(text.data(), end, seed);
  if (text.empty() || ptr != end || error != std::errc()) {
    throw UsageError(RandomCommandName, "--seed: " + QuotedValue(text) + " is not a whole number from 0 to " +
                               std::to_string(std::numeric_limits<std::uint64_t>::max()));
  }
  return seed;
}

Extended SizeOption(const ParsedArgs& args, const std::string& name, const Extended& fallback) {
  const std::optional<std::string> text = args.Value(name);
  if (!text) return fallback;
  // RealArgument reads the text, and the result must then be finite and not negative, so "inf" and
  // "-1" are rejected here.
  const Extended v = RealArgument(RandomCommandName, "--" + name, *text);
  if (!std::isfinite(v) || v < 0) {
    throw UsageError(RandomCommandName, "--" + name + " must be a finite number, 0 or more");
  }
  return v;
}

RandomStartOptions ParseOptions(const ParsedArgs& args) {
  const std::optional<std::string> seed = args.Value("seed");
  // There is no default seed; a run without one is a usage error.
  if (!seed) throw UsageError(RandomCommandName, "--seed S is required");
  RandomStartOptions o;
  o.seed = SeedOption(*seed);
  if (const auto n = args.Value("present")) {
    // The bounds are 0 and MaxTaons, so the value always fits in an int.
    o.present = static_cast<int>(IntegerOption(RandomCommandName, "present", *n, 0, MaxTaons));
  }
  // When an option is absent, box and speed keep the defaults that RandomStartOptions already
  // holds.
  o.box = SizeOption(args, "box", o.box);
  o.speed = SizeOption(args, "speed", o.speed);
  o.zeroMomentum = args.Has("zero-momentum");
  return o;
}

}  // namespace

int RandomCommand(const Words& words) {
  // The third field marks --set as repeatable; every other option may be given only once.
  const ParsedArgs args = ParseArgs(RandomCommandName, words,
                                    {{"seed", true},
                                     {"present", true},
                                     {"box", true},
                                     {"speed", true},
                                     {"zero-momentum", false},
                                     {"set", true, true}});
  if (args.help) return PrintHelp(RandomCommandName);
  RequirePositionals(RandomCommandName, args, {"OUT.kvl"});
  const RandomStartOptions options = ParseOptions(args);
  // All options and settings are checked before the model is built, so a bad word fails before
  // anything is written.
  const std::vector<Setting> settings = ParseSettings(RandomCommandName, args.Values("set"));
  Model m = MakeRandomStart(options);
  // Settings are applied after the random start, so they override the generated values.
  ApplySettings(m, settings);
  SaveConfiguration(m, args.positionals[0]);
  return 0;
}

}  // namespace kelvora::cli
