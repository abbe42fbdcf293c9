/*
 * Wraps the core's setting reader for the command line. Each entry point runs the core function
 * inside AsOption, which turns a SettingError into a UsageError for the command, prefixed with
 * "--set ". The apply functions parse first and change the model afterwards.
 */
#include "cli/config/setting_option.h"

#include "cli/cli_errors.h"

namespace kelvora::cli {

namespace {

constexpr char Option[] = "--set ";

// The return type follows that of the lambda, so one wrapper serves both a single Setting and a
// vector of them.
template <class Read>
auto AsOption(const std::string& command, Read read) -> decltype(read()) {
  try {
    return read();
  } catch (const SettingError& e) {
    throw UsageError(command, Option + std::string(e.what()));
  }
}

}  // namespace

Setting ParseSetting(const std::string& command, const std::string& name,
                     const std::string& value) {
  return AsOption(command, [&] { return kelvora::ParseSetting(name, value); });
}

std::vector<Setting> ParseSettings(const std::string& command,
                                   const std::vector<std::string>& assignments) {
  return AsOption(command, [&] { return kelvora::ParseSettings(assignments); });
}

void ApplySetting(const std::string& command, Model& m, const std::string& name,
                  const std::string& value) {
  ParseSetting(command, name, value).apply(m);
}

void ApplySettings(const std::string& command, Model& m,
                   const std::vector<std::string>& assignments) {
  // Every assignment is parsed before any is applied, so one bad word leaves m unchanged.
  kelvora::ApplySettings(m, ParseSettings(command, assignments));
}

}  // namespace kelvora::cli
