#pragma once
// A strict JSON reader (RFC 8259) that remembers the line of every value,
// so that errors in a configuration can name where they are. Numbers keep
// their text: the caller decides how to convert them. Beyond the RFC it
// takes the bare numbers Infinity, -Infinity and NaN that Python's json
// module writes.

#include <string>
#include <utility>
#include <vector>

namespace kelvora::cli {

struct JsonMember;

struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  int line = 1;
  bool boolean = false;
  // The number as written, or the string's decoded contents.
  std::string text;
  std::vector<JsonValue> items;
  // Not std::pair: a pair of a still incomplete JsonValue is rejected by
  // clang with libstdc++.
  std::vector<JsonMember> members;

  // The member called `key` of an object, or nullptr.
  const JsonValue* Find(const std::string& key) const;
};

struct JsonMember {
  JsonMember(std::string n, JsonValue v) : name(std::move(n)), value(std::move(v)) {}
  std::string name;
  JsonValue value;
};

// "object", "number", ...: for messages.
const char* KindName(JsonValue::Kind kind);

// Parses one JSON document; a leading UTF-8 byte-order mark, which RFC 8259
// lets a reader ignore and some editors write, is skipped. Throws DataError with the line of the fault and
// an empty field for a syntax error, a duplicate key or nesting deeper than
// a configuration ever needs.
JsonValue ParseJson(const std::string& text);

}  // namespace kelvora::cli
