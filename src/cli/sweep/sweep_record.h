#pragma once
// The settings a sweep task was started with, kept in its folder as
// `settings.txt`: an edited plan must never be taken for the one that made
// the task, and --collect reports the values the task really ran with.
//
// The file is text, one setting a line after a first line naming the
// format, each as KEY=VALUE with the plan's own decimal text:
//
//   kelvora sweep task 1
//   steps=3000
//   cool=true
//   fv=true
//   checkpoint_every=700
//   log_every=250
//   start=file            (or square, or random)
//   start.crc32=5d41402a  (file: CRC-32 of the start file's bytes)
//   start.seed=7          (random: the options the plan gives, if any)
//   set.D1=9.5            (each [set] setting)
//   axis.dt=0.001         (each axis's value for this task)
//
// It holds no path, so a task folder copied or moved with its plan still
// matches it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/sweep/sweep_plan.h"

namespace kelvora::cli {

inline constexpr char TaskRecordName[] = "settings.txt";

struct RecordEntry {
  std::string key;
  std::string value;
};
using TaskRecord = std::vector<RecordEntry>;

// The start's part of every task's record. Reads a start file for its
// CRC-32; throws FileError when it cannot.
TaskRecord StartRecord(const SweepPlan& plan);

// The whole record task `index` gets from `plan`, with `start` from
// StartRecord (read once for all tasks).
TaskRecord ExpectedRecord(const SweepPlan& plan, std::int64_t index, const TaskRecord& start);

// The file's text, and back; nullopt for text that is not such a record
// (another first line, a line without '=', a key given twice, no final line
// break).
std::string TaskRecordText(const TaskRecord& record);
std::optional<TaskRecord> ParseTaskRecord(const std::string& text);

// The value of `key`, if the record has it.
std::optional<std::string> RecordValue(const TaskRecord& record, const std::string& key);

// Nothing when both give the same settings: the same keys, each with the
// same text or, for numbers, text that reads as the same 80-bit value.
// Otherwise the first difference in words: "axis.A1 is 0.5 there and 5 in
// the plan".
std::optional<std::string> FirstDifference(const TaskRecord& recorded, const TaskRecord& expected);

}  // namespace kelvora::cli
