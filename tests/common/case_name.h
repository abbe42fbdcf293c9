#pragma once
// Test-case names spelled from a case's own text, for parameterized tables
// whose cases are best known by the text they feed in ("-2.5E-7" becomes
// Minus2Dot5EMinus7). CTest lists these names, so they must be readable,
// unique within a table and the same from run to run.

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvora::testing {

inline std::string SpelledCaseName(std::string_view text) {
  static const char* const hexDigits = "0123456789ABCDEF";
  std::string name;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      name.push_back(c);
      continue;
    }
    switch (c) {
      case '-': name += "Minus"; break;
      case '+': name += "Plus"; break;
      case '.': name += "Dot"; break;
      case ',': name += "Comma"; break;
      case ' ': name += "Space"; break;
      default:  // any other byte by its value, e.g. a tab as X09
        name += 'X';
        name += hexDigits[byte >> 4];
        name += hexDigits[byte & 0xF];
    }
  }
  if (name.empty()) return "Empty";
  // Very long texts keep their start and say how long they were.
  constexpr std::size_t Longest = 40;
  if (name.size() > Longest) name = name.substr(0, 20) + "_Length" + std::to_string(text.size());
  return name;
}

}  // namespace kelvora::testing
