/*
 * Parses JSON text into a JsonValue tree by recursive descent over one position and a line
 * counter. Numbers keep their source text, strings are decoded to UTF-8, and object members keep
 * their file order. Each value records the line it starts on, and the first fault throws a
 * DataError with the current line. Beyond standard JSON, the parser accepts NaN, Infinity and
 * -Infinity and a leading byte-order mark. Repeated member names and nesting deeper than MaxDepth
 * are refused.
 */
#include "cli/convert/json_reader.h"

#include <cstdint>
#include <unordered_set>

#include "cli/cli_errors.h"

namespace kelvora::cli {

// Linear search returning the first match; the parser never stores a name twice.
const JsonValue* JsonValue::Find(const std::string& key) const {
  for (const auto& [name, value] : members) {
    if (name == key) return &value;
  }
  return nullptr;
}

const char* KindName(JsonValue::Kind kind) {
  // Phrased to fit "expected X, found Y" in the callers' messages.
  switch (kind) {
    case JsonValue::Kind::Null: return "null";
    case JsonValue::Kind::Bool: return "true or false";
    case JsonValue::Kind::Number: return "a number";
    case JsonValue::Kind::String: return "a string";
    case JsonValue::Kind::Array: return "an array";
    case JsonValue::Kind::Object: return "an object";
  }
  return "a value";
}

namespace {

// Far more than a configuration needs, far less than the stack allows.
constexpr int MaxDepth = 64;

// Some editors start UTF-8 text with it; RFC 8259 lets a reader ignore it.
constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Standard UTF-8 encoding: U+00E9 becomes C3 A9. Escaped never yields more than U+10FFFF, so four
// bytes are the most written.
void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

class Parser {
 public:
  // s_ is a reference, so the text must outlive the parser, as it does inside ParseJson.
  explicit Parser(const std::string& text) : s_(text) {
    if (s_.starts_with(ByteOrderMark)) pos_ = sizeof ByteOrderMark - 1;
  }

  JsonValue Document() {
    SkipSpace();
    JsonValue v = Value(0);
    SkipSpace();
    // Trailing text other than whitespace, a second value for instance, is an error.
    if (pos_ != s_.size()) Fail("unexpected text after the end of the document");
    return v;
  }

 private:
  // The field is left empty; only the line at the point of failure is known here.
  [[noreturn]] void Fail(const std::string& what) const { throw DataError(line_, "", what); }

  bool AtEnd() const { return pos_ >= s_.size(); }
  char Peek() const { return AtEnd() ? '\0' : s_[pos_]; }

  void SkipSpace() {
    while (!AtEnd()) {
      const char c = s_[pos_];
      // Counting newlines only in whitespace is enough, because a string cannot hold a raw
      // newline: String refuses control characters.
      if (c == '\n') {
        ++line_;
      } else if (c != ' ' && c != '\t' && c != '\r') {
        return;
      }
      ++pos_;
    }
  }

  void Expect(char c) {
    if (Peek() != c) {
      Fail(std::string("expected '") + c + "'" + (AtEnd() ? " before the end of the file" : ""));
    }
    ++pos_;
  }

  void ExpectWord(const char* word) {
    // Matches the word character by character. A longer word such as "trueX" fails later, on the
    // text after it.
    for (const char* w = word; *w != '\0'; ++w) {
      if (Peek() != *w) Fail("not a JSON value");
      ++pos_;
    }
  }

  JsonValue Value(int depth) {
    // The root is depth 0, so values may sit at depths 0 through 64.
    if (depth > MaxDepth) Fail("nested too deeply");
    JsonValue v;
    // Taken before parsing, so a multi-line object or array reports the line it opens on.
    v.line = line_;
    switch (Peek()) {
      case '{': Object(v, depth); break;
      case '[': Array(v, depth); break;
      case '"':
        v.kind = JsonValue::Kind::String;
        v.text = String();
        break;
      case 't': ExpectWord("true"); v.kind = JsonValue::Kind::Bool; v.boolean = true; break;
      case 'f': ExpectWord("false"); v.kind = JsonValue::Kind::Bool; break;
      // v keeps its kind as constructed.
      case 'n': ExpectWord("null"); break;
      default:
        // 'I' and 'N' may start a number so that Number can read Infinity and NaN.
        if (Peek() != '-' && Peek() != 'I' && Peek() != 'N' && !IsDigit(Peek())) {
          Fail(AtEnd() ? "unexpected end of the file" : "not a JSON value");
        }
        v.kind = JsonValue::Kind::Number;
        v.text = Number();
    }
    return v;
  }

  void Object(JsonValue& v, int depth) {
    v.kind = JsonValue::Kind::Object;
    ++pos_;
    SkipSpace();
    if (Peek() == '}') { ++pos_; return; }
    // The names so far, hashed, so that the check stays linear in the
    // number of members.
    std::unordered_set<std::string> names;
    for (;;) {
      SkipSpace();
      if (Peek() != '"') Fail("expected a member name in double quotes");
      const int keyLine = line_;
      std::string key = String();
      // Reported at the key's line, with the key as the field.
      if (!names.insert(key).second) throw DataError(keyLine, key, "given twice");
      SkipSpace();
      Expect(':');
      SkipSpace();
      v.members.emplace_back(std::move(key), Value(depth + 1));
      SkipSpace();
      if (Peek() == '}') { ++pos_; return; }
      // After a comma the loop requires a name, so a trailing comma in "{\"a\": 1,}" fails at the
      // name check.
      Expect(',');
    }
  }

  void Array(JsonValue& v, int depth) {
    v.kind = JsonValue::Kind::Array;
    ++pos_;
    SkipSpace();
    if (Peek() == ']') { ++pos_; return; }
    for (;;) {
      SkipSpace();
      v.items.push_back(Value(depth + 1));
      SkipSpace();
      if (Peek() == ']') { ++pos_; return; }
      // A trailing comma in "[1,]" fails in Value, which finds ']' where a value should start.
      Expect(',');
    }
  }

  // Checks the JSON number grammar but returns the source text unconverted. "-0.5e+3" is taken
  // whole, while after "01" the '1' is left as unexpected text.
  std::string Number() {
    const std::size_t start = pos_;
    if (Peek() == '-') ++pos_;
    // Python's json module writes the non-finite values as JavaScript does.
    if (Peek() == 'I' || (Peek() == 'N' && pos_ == start)) {
      const char* word = Peek() == 'I' ? "Infinity" : "NaN";
      ExpectWord(word);
      return s_.substr(start, pos_ - start);
    }
    if (Peek() == '0') {
      ++pos_;
    } else if (IsDigit(Peek())) {
      while (IsDigit(Peek())) ++pos_;
    } else {
      Fail("a number needs digits after its sign");
    }
    if (Peek() == '.') {
      ++pos_;
      if (!IsDigit(Peek())) Fail("a number needs digits after its decimal point");
      while (IsDigit(Peek())) ++pos_;
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++pos_;
      if (Peek() == '+' || Peek() == '-') ++pos_;
      if (!IsDigit(Peek())) Fail("a number needs digits in its exponent");
      while (IsDigit(Peek())) ++pos_;
    }
    return s_.substr(start, pos_ - start);
  }

  std::uint32_t Hex4() {
    std::uint32_t cp = 0;
    // Takes exactly four digits in either case; fewer, or a non-digit, fails.
    for (int k = 0; k < 4; ++k) {
      const char c = Peek();
      int d = -1;
      if (IsDigit(c)) d = c - '0';
      else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      if (d < 0) Fail("\\u needs four hexadecimal digits");
      cp = cp * 16 + static_cast<std::uint32_t>(d);
      ++pos_;
    }
    return cp;
  }

  std::uint32_t Escaped() {
    std::uint32_t cp = Hex4();
    if (cp >= 0xDC00 && cp <= 0xDFFF) Fail("a low surrogate without its high surrogate");
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (Peek() != '\\' || pos_ + 1 >= s_.size() || s_[pos_ + 1] != 'u') {
        Fail("a high surrogate without its low surrogate");
      }
      pos_ += 2;
      const std::uint32_t low = Hex4();
      if (low < 0xDC00 || low > 0xDFFF) Fail("a high surrogate without its low surrogate");
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    return cp;
  }

  std::string String() {
    ++pos_;
    std::string out;
    for (;;) {
      if (AtEnd()) Fail("a string is not closed");
      const char c = s_[pos_++];
      if (c == '"') return out;
      // JSON forbids raw control characters in strings, so a tab or newline must be escaped.
      if (static_cast<unsigned char>(c) < 0x20) Fail("a control character inside a string");
      if (c != '\\') { out.push_back(c); continue; }
      // A backslash as the last character leaves the string open.
      if (AtEnd()) Fail("a string is not closed");
      const char e = Peek();
      ++pos_;
      switch (e) {
        case '"': out.push_back('"'); break;
        case '\\': out.push_back('\\'); break;
        case '/': out.push_back('/'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u': AppendUtf8(out, Escaped()); break;
        default: Fail("an unknown escape in a string");
      }
    }
  }

  const std::string& s_;
  std::size_t pos_ = 0;
  // Starts at 1, and only SkipSpace advances it.
  int line_ = 1;
};

}  // namespace

// A temporary parser lives for this call, while `text` is still alive.
JsonValue ParseJson(const std::string& text) { return Parser(text).Document(); }

}  // namespace kelvora::cli
