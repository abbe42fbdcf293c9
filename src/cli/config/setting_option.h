#pragma once
// Values set from the command line with "--set NAME=VALUE", read by the
// core's setting reader (kelvora/setting_assignment.h); a bad one is the
// command's UsageError "--set 'NAME': <reason>".

#include <string>
#include <vector>

#include "kelvora/model.h"
#include "kelvora/setting_assignment.h"

namespace kelvora::cli {

// Reads NAME and VALUE. Throws UsageError for `command` naming the bad
// NAME or VALUE.
Setting ParseSetting(const std::string& command, const std::string& name,
                     const std::string& value);

// Reads the words of repeated "--set NAME=VALUE" options, in order. One
// name given twice (under either of its names) is a UsageError, as is a
// word without '='.
std::vector<Setting> ParseSettings(const std::string& command,
                                   const std::vector<std::string>& assignments);

// Sets NAME of `m` to VALUE, as ApplySetting of the core does.
void ApplySetting(const std::string& command, Model& m, const std::string& name,
                  const std::string& value);

// ParseSettings, then every setting in order.
void ApplySettings(const std::string& command, Model& m,
                   const std::vector<std::string>& assignments);

}  // namespace kelvora::cli
