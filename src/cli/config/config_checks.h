#pragma once
// The checks the CSV and JSON readers share, so that both report the same
// faults in the same words.

#include <string>

#include "cli/config/config_fields.h"
#include "kelvora/extended.h"
#include "kelvora/given_number.h"

namespace kelvora::cli {

// The number given by `decimal` and `hex` (ReadNumberPair), adding a note
// naming it `name` ("A1", "x12") when an edited decimal replaced its hex.
// Throws ConvertError with the reason.
Extended NotedNumber(const std::string& decimal, const std::string& hex, const std::string& name,
                     Notes& notes);

// The line on which each taon slot was given, so that a slot given twice or
// left out is reported.
class TaonLines {
 public:
  // Notes taon i on `line`. Throws DataError for `field` if it came before.
  void Note(int i, int line, const std::string& field);
  // Throws DataError on `line` for `field` naming the first slot not given.
  void RequireAll(int line, const std::string& field) const;

 private:
  TaonArray<int> lineOf_{};  // 0: not given yet
};

}  // namespace kelvora::cli
