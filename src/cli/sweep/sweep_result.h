#pragma once
// The one-line result a finished sweep task leaves in its folder, and the
// state of a task as --collect finds it.

#include <cstdint>
#include <optional>
#include <string>

namespace kelvora::cli {

// What a task's run ended with; numbers as the shortest decimals that read
// back to the same Extended.
struct TaskResult {
  std::string status;  // "done" or "fault"
  std::int64_t stepsDone = 0;
  std::string kineticEnergy;
  std::string radiusOfGyration;
  std::optional<std::int64_t> faultStep;
  std::string faultMessage;
  double wallSeconds = 0;
};

// The column names of ResultLine's cells, joined by commas.
inline constexpr char ResultColumns[] =
    "status,steps_done,kinetic_energy,radius_of_gyration,fault_step,fault_message,wall_seconds";

// Seconds with three decimals, as both the result and the collected table
// write them.
std::string SecondsText(double seconds);

// The result as one CSV line, ending in a line break.
std::string ResultLine(const TaskResult& r);

// Reads a line written by ResultLine; nullopt for anything else.
std::optional<TaskResult> ParseResultLine(const std::string& line);

}  // namespace kelvora::cli
