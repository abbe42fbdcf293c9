#pragma once
// How deeply a plan's TOML nests, found before the TOML reader sees it: the
// reader descends once per level, so a plan of a few hundred kilobytes of
// `[a.a.a…]` or `[[[[…` would overflow its stack. No plan needs more than a
// handful of levels.

#include <string>

namespace kelvora::cli {

// The deepest nesting a plan may have: table header and dotted-key parts,
// arrays of tables, arrays and inline tables, counted from the top table.
inline constexpr int MaxPlanNesting = 100;

// Throws DataError (the line where the nesting passes MaxPlanNesting, no
// field) for deeper text. Reads the text once, front to back, with no
// recursion, and keeps at most MaxPlanNesting + 1 open levels.
void CheckPlanNesting(const std::string& text);

}  // namespace kelvora::cli
