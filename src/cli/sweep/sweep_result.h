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
  // The run log's later figures of the last state; empty in a result
  // written before they existed.
  std::string potentialEnergy, totalEnergy, momentumX, momentumY, momentumZ;
  // The step of the runaway warning, if the run gave one.
  std::optional<std::int64_t> warningStep;
};

// The column names of ResultLine's cells, joined by commas.
inline constexpr char ResultColumns[] =
    "status,steps_done,kinetic_energy,radius_of_gyration,fault_step,fault_message,wall_seconds,"
    "potential_energy,total_energy,momentum_x,momentum_y,momentum_z,warning";

// Seconds with three decimals, as both the result and the collected table
// write them.
std::string SecondsText(double seconds);

// The result as one CSV line, ending in a line break.
std::string ResultLine(const TaskResult& r);

// Reads a line written by ResultLine, or by an earlier version (the first
// seven cells alone: the later ones are then empty); nullopt for anything
// else.
std::optional<TaskResult> ParseResultLine(const std::string& line);

}  // namespace kelvora::cli
