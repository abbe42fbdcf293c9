#pragma once
// A strict JSON reader (RFC 8259) that remembers the line of every value,
// so that errors in a configuration can name where they are. Numbers keep
// their text: the caller decides how to convert them.

#include <string>
#include <utility>
#include <vector>

namespace kelvora::cli {

struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  int line = 1;
  bool boolean = false;
  // The number as written, or the string's decoded contents.
  std::string text;
  std::vector<JsonValue> items;
  std::vector<std::pair<std::string, JsonValue>> members;

  // The member called `key` of an object, or nullptr.
  const JsonValue* Find(const std::string& key) const;
};

// "object", "number", ...: for messages.
const char* KindName(JsonValue::Kind kind);

// Parses one JSON document. Throws DataError with the line of the fault and
// an empty field for a syntax error, a duplicate key or nesting deeper than
// a configuration ever needs.
JsonValue ParseJson(const std::string& text);

}  // namespace kelvora::cli
