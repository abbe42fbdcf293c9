/*
 * Builds, writes, reads and compares the KEY=VALUE record of the settings a sweep task was started
 * with. StartRecord gives the start's entries. ExpectedRecord puts the plan's run options first,
 * then those start entries, the [set] settings and the task's axis values, and TaskRecordText
 * turns the list into the file's text. ParseTaskRecord reads that text back into the same ordered
 * list. FirstDifference compares a read record with a freshly expected one key by key, so entry
 * order does not matter, and matches numbers by their bits rather than their text.
 */
#include "cli/sweep/sweep_record.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "cli/cli_errors.h"
#include "cli/real_argument.h"
#include "cli/sweep/sweep_names.h"
#include "cli/sweep/sweep_tasks.h"
#include "kelvora/config_io.h"
#include "kelvora/extended_text.h"

namespace kelvora::cli {

namespace {

constexpr char FirstLine[] = "kelvora sweep task 1";

// Gives eight lowercase hex digits, zero-padded: a CRC of 0x1a2b comes out as "00001a2b".
std::string Crc32Text(const std::string& bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes at most uInt bytes a call; a start file is far smaller, but
  // the loop costs nothing.
  for (std::size_t at = 0; at < bytes.size();) {
    // Chunks of at most 2^30 bytes always fit in the uInt length that crc32 takes.
    const std::size_t n = std::min<std::size_t>(bytes.size() - at, 1u << 30);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + at), static_cast<uInt>(n));
    at += n;
  }
  char text[16];
  // The mask keeps only the low 32 bits where uLong is wider than that.
  std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(crc & 0xffffffffUL));
  return text;
}

std::optional<Extended> NumberOf(const std::string& text) {
  try {
    // Any text that RealArgument refuses with a KelvoraError counts as no number, so such values
    // can match only as identical text.
    return RealArgument("sweep", "the value", text);
  } catch (const KelvoraError&) {
    return std::nullopt;
  }
}

// The same text, or two numbers with the same bits ("0.5" and "0.50").
bool SameValue(const std::string& a, const std::string& b) {
  if (a == b) return true;
  const std::optional<Extended> x = NumberOf(a);
  const std::optional<Extended> y = NumberOf(b);
  // Both sides must read as numbers: "abc" and "abd" differ, while "1e0" and "1" match if they
  // give the same bits.
  return x && y && SameBits(*x, *y);
}

}  // namespace

TaskRecord StartRecord(const SweepPlan& plan) {
  switch (plan.start.kind) {
    case SweepStart::File:
      // Reads the whole start file on each call, so the caller passes one result to ExpectedRecord
      // for every task.
      return {{"start", "file"}, {"start.crc32", Crc32Text(ReadTextFile(plan.start.file))}};
    case SweepStart::Square:
      return {{"start", "square"}};
    case SweepStart::Random:
      break;
  }
  const RandomStartPlan& r = plan.start.random;
  TaskRecord record = {{"start", "random"}};
  // Each random option is recorded only when the plan gives it, always in the order seed, present,
  // box, speed.
  if (r.seed) record.push_back({"start.seed", std::to_string(*r.seed)});
  if (r.present) record.push_back({"start.present", std::to_string(*r.present)});
  if (r.box) record.push_back({"start.box", *r.box});
  if (r.speed) record.push_back({"start.speed", *r.speed});
  return record;
}

TaskRecord ExpectedRecord(const SweepPlan& plan, std::int64_t index, const TaskRecord& start) {
  TaskRecord record = {{"steps", std::to_string(plan.steps)},
                       {"cool", FlagText(plan.cool)},
                       {"fv", FlagText(plan.fv)},
                       {"checkpoint_every", std::to_string(plan.checkpointEvery)},
                       {"log_every", std::to_string(plan.logEvery)}};
  // The start's entries come after the five run options and before the [set] and axis entries.
  record.insert(record.end(), start.begin(), start.end());
  for (const PlanSetting& s : plan.fixed) record.push_back({"set." + s.name, s.value});
  for (const PlanSetting& v : TaskAxisValues(plan, index)) record.push_back({"axis." + v.name, v.value});
  return record;
}

std::string TaskRecordText(const TaskRecord& record) {
  std::string text = std::string(FirstLine) + "\n";
  for (const RecordEntry& e : record) text += e.key + "=" + e.value + "\n";
  return text;
}

std::optional<TaskRecord> ParseTaskRecord(const std::string& text) {
  const std::string first = std::string(FirstLine) + "\n";
  // Empty text fails the prefix comparison first, so back() is reached only on text at least as
  // long as the first line.
  if (text.compare(0, first.size(), first) != 0 || text.back() != '\n') return std::nullopt;
  TaskRecord record;
  std::set<std::string> keys;
  for (std::size_t at = first.size(); at < text.size();) {
    // The final line break checked above means find always finds one, so end is never npos here.
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    const std::size_t equals = line.find('=');
    // Rejects "=5" (empty key) and "steps" (no '='); the split is at the first '=', so "a=b=c"
    // gives key "a" and value "b=c".
    if (equals == 0 || equals == std::string::npos) return std::nullopt;
    RecordEntry e{line.substr(0, equals), line.substr(equals + 1)};
    // A key seen before makes the whole text nullopt rather than keeping either value.
    if (!keys.insert(e.key).second) return std::nullopt;
    record.push_back(std::move(e));
  }
  return record;
}

std::optional<std::string> RecordValue(const TaskRecord& record, const std::string& key) {
  for (const RecordEntry& e : record) {
    if (e.key == key) return e.value;
  }
  return std::nullopt;
}

std::optional<std::string> FirstDifference(const TaskRecord& recorded, const TaskRecord& expected) {
  // Walks the plan's entries in their own order, so the difference reported is the first one in
  // the plan's order.
  for (const RecordEntry& e : expected) {
    const std::optional<std::string> there = RecordValue(recorded, e.key);
    if (!there) return e.key + " is " + e.value + " in the plan and not set there";
    if (SameValue(*there, e.value)) continue;
    if (e.key == "start.crc32") {
      return "the start file has changed (CRC-32 " + *there + " there, " + e.value + " now)";
    }
    return e.key + " is " + *there + " there and " + e.value + " in the plan";
  }
  // A key present only in the record is looked for only after every expected key has matched.
  for (const RecordEntry& e : recorded) {
    if (!RecordValue(expected, e.key)) return e.key + " is " + e.value + " there and not in the plan";
  }
  return std::nullopt;
}

}  // namespace kelvora::cli
