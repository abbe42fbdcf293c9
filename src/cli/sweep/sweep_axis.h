#pragma once
// The values of a sweep axis given as a range, computed in Extended and
// written as the shortest decimal that reads back to the same bits, so that
// a task's setting and `run --set NAME=<that text>` are the same number.

#include <cstdint>
#include <string>
#include <vector>

#include "kelvora/extended.h"

namespace kelvora::cli {

// value_i = from + i * (to - from) / (count - 1), i = 0 .. count - 1, each
// operation rounded in Extended in that order; count 1 gives `from`.
std::vector<std::string> LinearRange(Extended from, Extended to, std::int64_t count);

// value_i = from * Exp(i * (Ln(to) - Ln(from)) / (count - 1)), each operation
// rounded in Extended in that order, Ln and Exp correctly rounded; count 1
// gives `from`. `from` and `to` must be positive.
std::vector<std::string> LogRange(Extended from, Extended to, std::int64_t count);

// Every integer from `from` to `to`, both included (seeds).
std::vector<std::string> IntegerRange(std::int64_t from, std::int64_t to);

}  // namespace kelvora::cli
