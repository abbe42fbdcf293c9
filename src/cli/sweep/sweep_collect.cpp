/*
 * Builds the CSV table of a sweep's results: CollectResults writes the header and asks one
 * Collector for each task's row in index order. A row's axis cells come from the task's settings
 * record when the task has run and has one, and from the plan otherwise. Its outcome cells come
 * from the result file, else from a checkpoint (interrupted), else they stay pending. An
 * unreadable or malformed task file is thrown as Damage and caught in Row, which turns it into a
 * damaged row plus a note, so one bad task does not stop the table.
 */
#include "cli/sweep/sweep_collect.h"

#include <filesystem>
#include <optional>
#include <string_view>

#include "cli/cli_errors.h"
#include "cli/real_argument.h"
#include "cli/sweep/sweep_changes.h"
#include "cli/sweep/sweep_names.h"
#include "cli/sweep/sweep_record.h"
#include "cli/sweep/sweep_result.h"
#include "cli/sweep/sweep_task.h"
#include "cli/sweep/sweep_tasks.h"
#include "kelvora/checkpoint_io.h"
#include "kelvora/config_io.h"
#include "kelvora/extended_text.h"
#include "kelvora/number_text.h"

namespace kelvora::cli {

namespace {

// An error while checking, such as a denied permission, counts as absent instead of throwing.
bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// A file of a task that cannot be used; the row then says "damaged".
struct Damage {
  // The path and reason, which begin the note Row adds for the task.
  std::string what;
};

bool IsDecimal(const std::string& text) {
  try {
    ExtendedFromDecimal(text);
    // An empty cell is never a decimal here, whatever ExtendedFromDecimal makes of it.
    return !text.empty();
  } catch (const KelvoraError&) {
    return false;
  }
}

// Checks a recorded value against the kind the axis name gives it: reals and sizes by the run
// argument parser, flags by the two FlagText spellings, and the integer kinds by ParseInt64. An
// unknown axis name or any parse error gives false.
bool IsAxisValue(const std::string& axis, const std::string& text) {
  const std::optional<PlanName> name = AxisName(axis);
  if (!name) return false;
  try {
    switch (name->kind) {
      case PlanValueKind::Real:
      case PlanValueKind::Size:
        RealArgument("sweep", "the value", text);
        return true;
      case PlanValueKind::Flag:
        return text == FlagText(true) || text == FlagText(false);
      case PlanValueKind::Seed:
      case PlanValueKind::Presence:
      case PlanValueKind::TaonCount:
        ParseInt64(text);
        return true;
    }
  } catch (const KelvoraError&) {
  }
  return false;
}

// The cells after the axis values.
struct Outcome {
  // A task with neither result nor checkpoint keeps this status.
  std::string status = "pending";
  std::string kineticEnergy, radiusOfGyration, stepsDone, faultStep, faultMessage, wallSeconds;
  // Empty for a result of an earlier version, which did not have them.
  std::string potentialEnergy, totalEnergy, momentumX, momentumY, momentumZ, warning;
};

// A number cell that an older result may lack.
bool IsDecimalOrEmpty(const std::string& text) { return text.empty() || IsDecimal(text); }

class Collector {
 public:
  Collector(const SweepPlan& plan, std::vector<std::string>& notes)
      : plan_(plan), notes_(notes), columns_(AxisColumns(plan)) {}

  std::string Row(std::int64_t index) {
    const TaskFiles files = TaskFilesOf(plan_, index);
    std::vector<std::string> axes;
    Outcome outcome;
    // One try covers both steps: a damaged record leaves `axes` empty, while axis cells already
    // read are kept when only the outcome is damaged.
    try {
      axes = AxisCells(index, files);
      outcome = OutcomeOf(files);
    } catch (const Damage& d) {
      Note(index, d.what + "; its row says damaged");
      outcome = Outcome{};
      outcome.status = "damaged";
    }
    std::string row = std::to_string(index) + "," + TextCell(outcome.status);
    // Missing axis cells become empty, so every row has as many columns as the header.
    for (std::size_t k = 0; k < columns_.size(); ++k) row += "," + (k < axes.size() ? axes[k] : "");
    // Number cells go in as read, unquoted; only the status and fault message pass through
    // TextCell.
    return row + "," + outcome.kineticEnergy + "," + outcome.radiusOfGyration + "," +
           outcome.stepsDone + "," + outcome.faultStep + "," + TextCell(outcome.faultMessage) + "," +
           outcome.wallSeconds + "," + outcome.potentialEnergy + "," + outcome.totalEnergy + "," +
           outcome.momentumX + "," + outcome.momentumY + "," + outcome.momentumZ + "," +
           outcome.warning + "\n";
  }

 private:
  void Note(std::int64_t index, const std::string& text) {
    notes_.push_back("task " + std::to_string(index) + ": " + text);
  }

  // A task that has run shows the values its record gives; one that has
  // not yet will run with the plan's.
  std::vector<std::string> AxisCells(std::int64_t index, const TaskFiles& files) {
    std::vector<std::string> cells;
    // Plan values are used when the task has no run files or no record; only the case of run files
    // without a record gets a note.
    if (!TaskHasRunFiles(plan_, index) || !Exists(files.record)) {
      if (TaskHasRunFiles(plan_, index)) {
        Note(index, "no record of the settings it was run with (started by an earlier version); "
                    "its row shows the plan's values");
      }
      for (const PlanSetting& v : TaskAxisValues(plan_, index)) cells.push_back(v.value);
      return cells;
    }
    const TaskRecord record = ReadRecord(files.record);
    for (const std::string& name : columns_) {
      const std::optional<std::string> value = RecordValue(record, "axis." + name);
      // A missing axis key gives an empty cell; a key present with a value its axis cannot take
      // damages the row.
      if (value && !IsAxisValue(name, *value)) {
        throw Damage{files.record + ": axis." + name + " is not a value it can take"};
      }
      cells.push_back(value.value_or(""));
    }
    // A differing record only adds a note; the row keeps the task's own values.
    if (const std::optional<std::string> why = Difference(record, index)) {
      Note(index, "run with other settings than the plan gives (" + *why +
                      "); its row shows the task's own values");
    }
    return cells;
  }

  // A task file that cannot be read makes its row damaged.
  static std::string ReadTaskFile(const std::string& path) {
    try {
      return ReadTextFile(path);
    } catch (const FileError& e) {
      throw Damage{path + ": " + e.what()};
    }
  }

  static TaskRecord ReadRecord(const std::string& path) {
    const std::optional<TaskRecord> record = ParseTaskRecord(ReadTaskFile(path));
    if (!record) throw Damage{path + ": not a task settings record"};
    return *record;
  }

  // Without a readable start file, the rest is still compared.
  std::optional<std::string> Difference(TaskRecord record, std::int64_t index) {
    // The start file is tried once per Collector; if it cannot be read, a record holding only
    // start = file is used, so the other settings are still compared.
    if (!start_) {
      try {
        start_ = StartRecord(plan_);
      } catch (const FileError&) {
        start_ = TaskRecord{{"start", "file"}};
      }
    }
    // `record` is this function's own copy. Its checksum entry is dropped only when the start
    // record has none to compare it with.
    if (!RecordValue(*start_, "start.crc32")) {
      std::erase_if(record, [](const RecordEntry& e) { return e.key == "start.crc32"; });
    }
    return FirstDifference(record, ExpectedRecord(plan_, index, *start_));
  }

  static Outcome OutcomeOf(const TaskFiles& files) {
    Outcome o;
    // A result takes priority over a checkpoint; with neither, the default pending outcome is
    // returned.
    if (Exists(files.result)) return Finished(files.result);
    if (!Exists(files.checkpoint)) return o;
    try {
      // Only the checkpoint's step is used, as steps_done; a checkpoint that cannot be read
      // damages the row under the path the error names.
      o.stepsDone = std::to_string(ReadCheckpointFile(files.checkpoint).Step);
    } catch (const FileError& e) {
      throw Damage{e.path() + ": " + e.what()};
    }
    o.status = "interrupted";
    return o;
  }

  static Outcome Finished(const std::string& path) {
    const std::optional<TaskResult> r = ParseResultLine(ReadTaskFile(path));
    // Kinetic energy and radius of gyration must be decimals; the five newer numbers may also be
    // empty, for results of an earlier version.
    if (!r || !IsDecimal(r->kineticEnergy) || !IsDecimal(r->radiusOfGyration)) {
      throw Damage{path + ": not a task result"};
    }
    for (const std::string* cell :
         {&r->potentialEnergy, &r->totalEnergy, &r->momentumX, &r->momentumY, &r->momentumZ}) {
      if (!IsDecimalOrEmpty(*cell)) throw Damage{path + ": not a task result"};
    }
    Outcome o;
    o.status = r->status;
    o.kineticEnergy = r->kineticEnergy;
    o.radiusOfGyration = r->radiusOfGyration;
    o.stepsDone = std::to_string(r->stepsDone);
    // fault_step and warning stay empty when the result gives no step for them.
    if (r->faultStep) o.faultStep = std::to_string(*r->faultStep);
    o.faultMessage = r->faultMessage;
    o.wallSeconds = SecondsText(r->wallSeconds);
    o.potentialEnergy = r->potentialEnergy;
    o.totalEnergy = r->totalEnergy;
    o.momentumX = r->momentumX;
    o.momentumY = r->momentumY;
    o.momentumZ = r->momentumZ;
    if (r->warningStep) o.warning = std::to_string(*r->warningStep);
    return o;
  }

  const SweepPlan& plan_;
  std::vector<std::string>& notes_;
  const std::vector<std::string> columns_;
  std::optional<TaskRecord> start_;
};

}  // namespace

std::string TextCell(const std::string& text) {
  // For example "-3 lost" becomes "'-3 lost" before CsvCell quoting; an empty text stays empty.
  const bool formula = !text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos;
  return CsvCell(formula ? "'" + text : text);
}

std::string CollectResults(const SweepPlan& plan, std::vector<std::string>& notes) {
  std::string csv = "task,status";
  // Axis names are quoted as CSV but not given the formula apostrophe.
  for (const std::string& name : AxisColumns(plan)) csv += "," + CsvCell(name);
  csv += ",kinetic_energy,radius_of_gyration,steps_done,fault_step,fault_message,wall_seconds,"
         "potential_energy,total_energy,momentum_x,momentum_y,momentum_z,warning\n";
  Collector collector(plan, notes);
  // One Collector for all rows, so the start file is tried at most once per table.
  for (std::int64_t i = 0; i < TaskCount(plan); ++i) csv += collector.Row(i);
  return csv;
}

}  // namespace kelvora::cli
