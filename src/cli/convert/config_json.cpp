/*
 * Writes a model as JSON, with each number as a value and hex pair, and reads such a document back
 * from the JsonValue tree that ParseJson builds. Reading checks each value's kind, refuses unknown
 * member names and requires each expected member. It fills dt, then every parameter, then the taon
 * slots. Conversion faults are rethrown as DataError with the value's line and a dotted path such
 * as "taons[3].x".
 */
#include "cli/convert/config_json.h"

#include <cmath>
#include <initializer_list>

#include "cli/cli_errors.h"
#include "cli/config/config_checks.h"
#include "cli/config/config_fields.h"
#include "cli/convert/json_reader.h"
#include "kelvora/extended_text.h"

namespace kelvora::cli {

namespace {

using Kind = JsonValue::Kind;

// A JSON number for finite values; JSON has none for the others.
std::string DecimalJson(const Extended& v) {
  const std::string text = ExtendedToDecimal(v);
  // Non-finite values are quoted because JSON numbers cannot hold them. DecimalText accepts a
  // string value for this reason.
  return std::isfinite(v) ? text : "\"" + text + "\"";
}

std::string NumberJson(const Extended& v) {
  // Unlike the CSV writer, the hex here carries no 0x.
  return "{\"value\": " + DecimalJson(v) + ", \"hex\": \"" + ExtendedToHex(v) + "\"}";
}

std::string TaonJson(const Model& m, int i) {
  std::string out = "{\"taon\": " + std::to_string(i) + ", \"group\": " +
                    std::to_string(GroupOf(m, i)) + ", \"present\": " +
                    std::to_string(m.TaonPresent[i]);
  for (const TaonField& f : TaonFields) {
    // Member names come from TaonFields; ReadTaon's RequireOnly list spells the accepted names as
    // x .. w.
    out += std::string(", \"") + f.name + "\": " + NumberJson((m.*f.values)[i]);
  }
  return out + "}";
}

const JsonValue& Require(const JsonValue& v, Kind kind, const std::string& field) {
  if (v.kind != kind) {
    throw DataError(v.line, field, std::string("expected ") + KindName(kind) + ", found " +
                                       KindName(v.kind));
  }
  // Returns its argument so a check can be chained into a read, as in ReadNumber's hex.
  return v;
}

// Refuses members other than `known`, so that a misspelt name is reported
// rather than ignored.
void RequireOnly(const JsonValue& object, std::initializer_list<std::string> known,
                 const std::string& where) {
  for (const auto& [name, value] : object.members) {
    bool ok = false;
    for (const std::string& k : known) ok = ok || k == name;
    if (!ok) {
      // The path is "where.name", or the bare name for the top level, where `where` is empty.
      throw DataError(value.line, where.empty() ? name : where + "." + name, "not a known field");
    }
  }
}

const JsonValue& Member(const JsonValue& object, const std::string& name,
                        const std::string& field) {
  const JsonValue* v = object.Find(name);
  // An absent member has no line of its own, so the enclosing object's line is reported.
  if (v == nullptr) throw DataError(object.line, field, "missing");
  return *v;
}

// The decimal text of a bare value: a JSON number or one of the words.
std::string DecimalText(const JsonValue& v, const std::string& field) {
  if (v.kind != Kind::Number && v.kind != Kind::String) {
    throw DataError(v.line, field,
                    std::string("expected a number, found ") + KindName(v.kind));
  }
  // The text is passed on unconverted; NotedNumber decides whether the text, or a word such as
  // "nan", is valid.
  return v.text;
}

// Reads one number; `name` ("A1", "x12") is what a note of an edited value
// calls it.
Extended ReadNumber(const JsonValue& v, const std::string& field, const std::string& name,
                    Notes& notes) {
  std::string decimal, hex;
  if (v.kind == Kind::Object) {
    RequireOnly(v, {"value", "hex"}, field);
    if (const JsonValue* d = v.Find("value")) decimal = DecimalText(*d, field + ".value");
    if (const JsonValue* h = v.Find("hex")) hex = Require(*h, Kind::String, field + ".hex").text;
    // Either member alone is enough, e.g. {"hex": "..."}. An empty string counts as absent.
    if (decimal.empty() && hex.empty()) throw DataError(v.line, field, "needs a value or a hex");
  } else {
    // A bare value has no hex, so only its decimal is used.
    decimal = DecimalText(v, field);
  }
  try {
    return NotedNumber(decimal, hex, name, notes);
  } catch (const ConvertError& e) {
    throw DataError(v.line, field, e.what());
  }
}

int ReadInteger(const JsonValue& v, const std::string& field, int low, int high) {
  // A quoted integer such as "1" is refused here.
  Require(v, Kind::Number, field);
  try {
    return IntegerInRange(v.text, low, high);
  } catch (const ConvertError& e) {
    throw DataError(v.line, field, e.what());
  }
}

void ReadParameters(const JsonValue& params, Model& m, Notes& notes) {
  Require(params, Kind::Object, "parameters");
  // All names are checked before any parameter is written, so a misspelling is reported ahead of
  // the "missing" for the name it was meant to be.
  for (const auto& [name, value] : params.members) {
    bool known = false;
    for (int p = 0; p < ParamCount; ++p) known = known || ParamName(p) == name;
    if (!known) throw DataError(value.line, "parameters." + name, "not a parameter A1 .. G3");
  }
  for (int p = 0; p < ParamCount; ++p) {
    const std::string field = "parameters." + ParamName(p);
    m.GroupParams[p] = ReadNumber(Member(params, ParamName(p), field), field, ParamName(p), notes);
  }
}

int ReadTaon(const JsonValue& taon, const std::string& where, Model& m, Notes& notes) {
  Require(taon, Kind::Object, where);
  RequireOnly(taon, {"taon", "group", "present", "x", "y", "z", "u", "v", "w"}, where);
  // The slot number comes first, because the group check needs it.
  const int i = ReadInteger(Member(taon, "taon", where + ".taon"), where + ".taon", 1, MaxTaons);
  const int group = ReadInteger(Member(taon, "group", where + ".group"), where + ".group", 1, 3);
  if (group != GroupOf(m, i)) {
    // Find cannot return null here, since Member has just found "group".
    throw DataError(taon.Find("group")->line, where + ".group",
                    "taon " + std::to_string(i) + " is in group " + std::to_string(GroupOf(m, i)));
  }
  m.TaonPresent[i] = static_cast<std::uint8_t>(ReadInteger(
      Member(taon, "present", where + ".present"), where + ".present", 0, MaxPresenceByte));
  for (const TaonField& f : TaonFields) {
    const std::string field = where + "." + f.name;
    (m.*f.values)[i] = ReadNumber(Member(taon, f.name, field), field, TaonFieldName(f, i), notes);
  }
  return i;
}

void ReadTaons(const JsonValue& taons, Model& m, Notes& notes) {
  Require(taons, Kind::Array, "taons");
  TaonLines given;
  for (std::size_t k = 0; k < taons.items.size(); ++k) {
    const JsonValue& item = taons.items[k];
    // The path index k counts from 0, but the slot comes from the "taon" member, so the items may
    // appear in any order.
    const std::string where = "taons[" + std::to_string(k) + "]";
    given.Note(ReadTaon(item, where, m, notes), item.line, where + ".taon");
  }
  given.RequireAll(taons.line, "taons");
}

}  // namespace

std::string ConfigToJson(const Model& m) {
  // Fixed two-space indentation, with commas only between items, so no trailing comma is written.
  std::string out = "{\n  \"dt\": " + NumberJson(m.Dt) + ",\n  \"parameters\": {\n";
  for (int p = 0; p < ParamCount; ++p) {
    out += "    \"" + ParamName(p) + "\": " + NumberJson(m.GroupParams[p]);
    out += p + 1 < ParamCount ? ",\n" : "\n";
  }
  out += "  },\n  \"taons\": [\n";
  for (int i = 1; i <= MaxTaons; ++i) {
    out += "    " + TaonJson(m, i) + (i < MaxTaons ? ",\n" : "\n");
  }
  return out + "  ]\n}\n";
}

void ConfigFromJson(const std::string& text, Model& m, Notes& notes) {
  const JsonValue root = ParseJson(text);
  Require(root, Kind::Object, "(document)");
  // The empty `where` makes errors name top-level members bare, as "foo" and not ".foo".
  RequireOnly(root, {"dt", "parameters", "taons"}, "");
  // dt, parameters, then taons: a fault in a later part leaves the earlier parts already written
  // into `m`.
  m.Dt = ReadNumber(Member(root, "dt", "dt"), "dt", "dt", notes);
  ReadParameters(Member(root, "parameters", "parameters"), m, notes);
  ReadTaons(Member(root, "taons", "taons"), m, notes);
}

void ConfigFromJson(const std::string& text, Model& m) {
  Notes unused;
  ConfigFromJson(text, m, unused);
}

}  // namespace kelvora::cli
