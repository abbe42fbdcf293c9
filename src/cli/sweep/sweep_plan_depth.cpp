#include "cli/sweep/sweep_plan_depth.h"

#include <cstddef>
#include <string_view>
#include <vector>

#include "cli/cli_errors.h"

namespace kelvora::cli {

namespace {

bool IsBareKeyChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

// Reads just enough TOML to count levels: keys, headers, strings (whose
// brackets do not count), comments and brackets. Whatever else is wrong is
// left to the TOML reader, which reports it with its own words.
class NestingScanner {
 public:
  explicit NestingScanner(const std::string& text) : t_(text) {}

  void Scan() {
    for (SkipBlank(); at_ < t_.size(); SkipBlank()) {
      const std::size_t before = at_;
      if (open_.empty()) {
        TopLevel();
      } else {
        InContainer();
      }
      if (at_ == before) Advance();  // a stray byte: the reader will name it
    }
  }

 private:
  // An open array ('[') or inline table ('{') and the level of its node.
  struct Open {
    char kind;
    int level;
  };

  char Peek(std::size_t ahead = 0) const {
    return at_ + ahead < t_.size() ? t_[at_ + ahead] : '\0';
  }
  void Advance() {
    if (t_[at_] == '\n') ++line_;
    ++at_;
  }
  void SkipSpaces() {
    while (Peek() == ' ' || Peek() == '\t') ++at_;
  }
  // Spaces, line breaks and comments.
  void SkipBlank() {
    while (at_ < t_.size()) {
      const char c = t_[at_];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        Advance();
      } else if (c == '#') {
        while (at_ < t_.size() && t_[at_] != '\n') ++at_;
      } else {
        return;
      }
    }
  }

  void Check(int level) const {
    if (level > MaxPlanNesting) {
      throw DataError(line_, "",
                      "the plan nests deeper than " + std::to_string(MaxPlanNesting) +
                          " levels (table names, dotted keys, arrays and inline tables)");
    }
  }

  // A header starts a table one level per name part; [[…]] adds the array
  // that holds its tables.
  void TopLevel() {
    if (Peek() != '[') {
      KeyValue(header_);
      return;
    }
    const bool arrayOfTables = Peek(1) == '[';
    at_ += arrayOfTables ? 2 : 1;
    header_ = KeyParts() + (arrayOfTables ? 1 : 0);
    Check(header_);
    while (at_ < t_.size() && t_[at_] != '\n') ++at_;
  }

  void InContainer() {
    const Open o = open_.back();
    const char c = Peek();
    if (c == (o.kind == '[' ? ']' : '}')) {
      open_.pop_back();
      ++at_;
    } else if (c == ',') {
      ++at_;
    } else if (o.kind == '[') {
      Value(o.level + 1);
    } else {
      KeyValue(o.level);
    }
  }

  // `a.b.c = value` inside a table of level `base`: the value's node is at
  // base + 3.
  void KeyValue(int base) {
    const int level = base + KeyParts();
    Check(level);
    SkipSpaces();
    if (Peek() != '=') return;
    ++at_;
    Value(level);
  }

  void Value(int level) {
    SkipSpaces();
    const char c = Peek();
    if (c == '[' || c == '{') {
      Check(level);
      open_.push_back({c, level});
      ++at_;
    } else if (c == '"' || c == '\'') {
      SkipString();
    } else {
      while (at_ < t_.size() && std::string_view(",]}#\n").find(t_[at_]) == std::string_view::npos) {
        ++at_;
      }
    }
  }

  // The parts of a dotted key, bare or quoted.
  int KeyParts() {
    int parts = 0;
    while (true) {
      SkipSpaces();
      const char c = Peek();
      if (c == '"' || c == '\'') {
        SkipString();
      } else if (IsBareKeyChar(c)) {
        while (IsBareKeyChar(Peek())) ++at_;
      } else {
        return parts;
      }
      ++parts;
      SkipSpaces();
      if (Peek() != '.') return parts;
      ++at_;
    }
  }

  // A basic or literal string, on one line or (tripled quotes) on many.
  void SkipString() {
    const char q = Peek();
    const bool multiLine = Peek(1) == q && Peek(2) == q;
    at_ += multiLine ? 3 : 1;
    while (at_ < t_.size()) {
      const char c = t_[at_];
      if (q == '"' && c == '\\') {
        Advance();
        if (at_ < t_.size()) Advance();
        continue;
      }
      if (!multiLine && c == '\n') return;  // unterminated: the reader says so
      if (c == q && (!multiLine || (Peek(1) == q && Peek(2) == q))) {
        at_ += multiLine ? 3 : 1;
        // Up to two more quotes still belong to a multi-line string.
        while (multiLine && Peek() == q) ++at_;
        return;
      }
      Advance();
    }
  }

  const std::string& t_;
  std::size_t at_ = 0;
  int line_ = 1;
  int header_ = 0;
  std::vector<Open> open_;  // never more than MaxPlanNesting + 1: Check stops it first
};

}  // namespace

void CheckPlanNesting(const std::string& text) { NestingScanner(text).Scan(); }

}  // namespace kelvora::cli
