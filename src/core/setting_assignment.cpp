/*
 * Turns NAME=VALUE words into Settings, each holding a name and a closure that writes one
 * converted value into a Model. A name is tried as dt first, then as a group parameter name, then
 * as a taon field followed by a slot number, such as x12 or present7. Every value is converted and
 * range-checked while parsing, so a bad word throws SettingError before any model is touched.
 * ParseSettings rejects a name given twice, comparing names after velocity aliases have been
 * mapped to their CSV names.
 */
#include "kelvora/setting_assignment.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <set>

#include "kelvora/errors.h"
#include "kelvora/given_number.h"
#include "kelvora/param_names.h"
#include "kelvora/quoted_value.h"

namespace kelvora {

namespace {

constexpr char DtName[] = "dt";
constexpr char PresentName[] = "present";

// A taon field under the name the CSV header gives it and, for the
// velocity, the name the JSON files give it.
struct TaonFieldName {
  const char* name;
  const char* alias;
  TaonArray<Extended> Model::*values;
};
// For positions the alias equals the name. Only the velocities have two spellings.
constexpr std::array<TaonFieldName, 6> TaonFieldNames{{
    {"x", "x", &Model::PosX},
    {"y", "y", &Model::PosY},
    {"z", "z", &Model::PosZ},
    {"vx", "u", &Model::VelX},
    {"vy", "v", &Model::VelY},
    {"vz", "w", &Model::VelZ},
}};

std::string What(const std::string& name) { return QuotedValue(name); }

// The value of NAME read as a real; its reader's complaint names NAME.
Extended RealValue(const std::string& name, const std::string& value) {
  try {
    return GivenReal(value);
  } catch (const ConvertError& e) {
    // The converter's message is kept, with the quoted name in front of it.
    throw SettingError(What(name) + ": " + e.what());
  }
}

// A linear pass over every parameter name. Matching is exact and case-sensitive.
std::optional<int> ParamIndexOf(const std::string& name) {
  for (int p = 0; p < ParamCount; ++p) {
    if (ParamName(p) == name) return p;
  }
  return std::nullopt;
}

// Always throws. Being noreturn lets callers carry on as if a field had been found.
[[noreturn]] void UnknownName(const std::string& name) {
  throw SettingError(What(name) + ": unknown name (dt, A1..G3, or x, y, z, vx, vy, vz "
                                         "or present with a slot number, e.g. x12)");
}

// The taon field "x12" names: nothing for "present", otherwise its values.
struct TaonTarget {
  const TaonFieldName* field = nullptr;
  int slot = 0;
};

// The slot is written as the files number it: 1..100, no leading zero.
TaonTarget TaonTargetOf(const std::string& name) {
  // The name is split at its first digit: "vx12" gives field "vx" and number "12". A name with no
  // digits leaves the number empty, so the slot stays 0 and the range check rejects it.
  const auto digits = std::find_if(name.begin(), name.end(),
                                   [](unsigned char c) { return std::isdigit(c) != 0; });
  const std::string field(name.begin(), digits);
  const std::string number(digits, name.end());
  TaonTarget t;
  if (field != PresentName) {
    const auto known = std::find_if(
        TaonFieldNames.begin(), TaonFieldNames.end(),
        [&](const TaonFieldName& f) { return field == f.name || field == f.alias; });
    if (known == TaonFieldNames.end()) UnknownName(name);
    t.field = &*known;
  }
  // A number that is not plain leaves the slot at 0, so "x012" and "x1000" both fail the range
  // check. The limit of three digits also keeps stoi far from overflow.
  const bool plain = !number.empty() && number.size() <= 3 && number[0] != '0' &&
                     std::all_of(number.begin(), number.end(),
                                 [](unsigned char c) { return std::isdigit(c) != 0; });
  if (plain) t.slot = std::stoi(number);
  if (t.slot < 1 || t.slot > MaxTaons) {
    throw SettingError(What(name) + ": the taon slot after '" + field + "' must be 1 to " +
                                  std::to_string(MaxTaons));
  }
  return t;
}

Setting TaonSetting(const std::string& name, const std::string& value) {
  const TaonTarget t = TaonTargetOf(name);
  const int i = t.slot;
  // A null field means the name was "present"; its value is the presence byte, not a real.
  if (t.field == nullptr) {
    int byte = 0;
    try {
      byte = IntegerInRange(value, 0, MaxPresenceByte);
    } catch (const ConvertError& e) {
      throw SettingError(What(name) + ": " + e.what());
    }
    return {name, [i, byte](Model& m) { m.TaonPresent[i] = static_cast<std::uint8_t>(byte); }};
  }
  const Extended v = RealValue(name, value);
  const auto values = t.field->values;
  // The setting takes the CSV field name, so "u5" is recorded as "vx5". This lets ParseSettings
  // see "u5" and "vx5" given together as the same name twice.
  return {t.field->name + std::to_string(i), [i, v, values](Model& m) {
            (m.*values)[i] = v;
            SyncTaonCopies(m, i);
          }};
}

}  // namespace

Setting ParseSetting(const std::string& name, const std::string& value) {
  if (name == DtName) {
    const Extended v = RealValue(name, value);
    return {name, [v](Model& m) { m.Dt = v; }};
  }
  if (const std::optional<int> p = ParamIndexOf(name)) {
    const Extended v = RealValue(name, value);
    return {name, [p = *p, v](Model& m) { m.GroupParams[p] = v; }};
  }
  return TaonSetting(name, value);
}

std::vector<Setting> ParseSettings(const std::vector<std::string>& assignments) {
  std::vector<Setting> settings;
  std::set<std::string> names;
  for (const std::string& word : assignments) {
    // The word is split at its first '=', so a value may itself contain '='. An empty name or
    // value goes on to the parsers, which reject it.
    const std::size_t eq = word.find('=');
    if (eq == std::string::npos) {
      throw SettingError(QuotedValue(word) + " is not NAME=VALUE");
    }
    Setting s = ParseSetting(word.substr(0, eq), word.substr(eq + 1));
    // The check uses the setting's own name, so two spellings of one field also count as
    // duplicates.
    if (!names.insert(s.name).second) {
      throw SettingError(QuotedValue(s.name) + " given twice");
    }
    settings.push_back(std::move(s));
  }
  return settings;
}

// Looks only at names, so it needs settings built by ParseSetting.
bool SetsDt(const std::vector<Setting>& settings) {
  return std::any_of(settings.begin(), settings.end(),
                     [](const Setting& s) { return s.name == DtName; });
}

// Parses before applying, so a bad name or value throws with the model unchanged.
void ApplySetting(Model& m, const std::string& name, const std::string& value) {
  ParseSetting(name, value).apply(m);
}

// Settings are applied in the order they were given.
void ApplySettings(Model& m, const std::vector<Setting>& settings) {
  for (const Setting& s : settings) s.apply(m);
}

// Every word is parsed before any is applied, so one bad word leaves the model as it was.
void ApplySettings(Model& m, const std::vector<std::string>& assignments) {
  ApplySettings(m, ParseSettings(assignments));
}

}  // namespace kelvora
