#pragma once
// A test folder holding a sweep plan and its start, with the runs a sweep
// task must equal and a way to stop a sweep part-way with TERM.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <thread>

#include "cli/convert/csv_cells.h"
#include "cli/sweep/sweep_plan.h"
#include "cli/sweep/sweep_settings.h"
#include "cli/sweep/sweep_tasks.h"
#include "cli_harness.h"

namespace kelvora::cli::testing {

class SweepTest : public CliTest {
 protected:
  void WritePlan(const std::string& name, const std::string& text) {
    Save(EasySquare(), "start.kvl");
    Put(PathOf(name), text);
  }

  // The plain run of task `index`: run with the plan's options and --set for
  // each of the task's settings, its run log beside it.
  CliResult PlainRun(const std::string& plan, std::int64_t index, const std::string& out,
                     const std::string& log) const {
    const SweepPlan p = ReadSweepPlan(PathOf(plan));
    std::vector<std::string> args = {"run", "start.kvl", out, "--steps", std::to_string(p.steps),
                                     "--log", log, "--log-every", std::to_string(p.logEvery),
                                     "--quiet"};
    if (p.cool) args.push_back("--cool");
    for (const std::string& s : TaskAssignments(p, index)) {
      args.push_back("--set");
      args.push_back(s);
    }
    return Cli(args);
  }

  // Starts `kelvora-cli sweep <plan> <option> <value> --quiet` in the test
  // folder, waits until `started` holds (at most 10 s), stops it with TERM
  // and returns its wait status.
  template <class Started>
  int SweepStoppedByTerm(const std::string& plan, const char* option, const char* value,
                         Started started) const {
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(folder_.c_str()) != 0) ::_exit(99);
      ::execl(KELVORA_CLI_PATH, KELVORA_CLI_PATH, "sweep", plan.c_str(), option, value, "--quiet",
              static_cast<char*>(nullptr));
      ::_exit(98);
    }
    if (pid < 0) return -1;
    for (int tries = 0; tries < 1000 && !started(); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const bool stopped = ::kill(pid, SIGTERM) == 0;
    int raw = 0;
    const bool waited = ::waitpid(pid, &raw, 0) == pid;
    return stopped && waited ? raw : -1;
  }
  template <class Started>
  int SweepStoppedByTerm(const char* option, const char* value, Started started) const {
    return SweepStoppedByTerm("grid.toml", option, value, started);
  }

  // A file of task `index` of the plan whose folder is `sweep` ("grid.d").
  std::string Task(std::int64_t index, const std::string& file,
                   const std::string& sweep = "grid.d") const {
    char name[32];
    std::snprintf(name, sizeof name, "/task-%04lld/", static_cast<long long>(index));
    return PathOf(sweep + name + file);
  }

  // The collected table without its wall time column, which no two runs share.
  std::string CollectedWithoutWallTime(const std::string& plan) const {
    const CliResult r = Cli({"sweep", plan, "--collect", "results.csv"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::vector<CsvLine> lines = SplitCsvLines(Slurp(PathOf("results.csv")));
    if (lines.empty()) return "";
    const std::vector<std::string> header = SplitCsvCells(lines[0].text);
    const auto wall = std::find(header.begin(), header.end(), "wall_seconds") - header.begin();
    std::string table;
    for (const CsvLine& line : lines) {
      std::vector<std::string> cells = SplitCsvCells(line.text);
      if (wall < static_cast<std::ptrdiff_t>(cells.size())) cells.erase(cells.begin() + wall);
      for (std::size_t k = 0; k < cells.size(); ++k) table += (k ? "," : "") + CsvCell(cells[k]);
      table += "\n";
    }
    return table;
  }

  // Every file under `folder` (relative to the test folder) by its path
  // there, with its bytes: two equal snapshots show nothing was touched.
  std::map<std::string, std::string> Snapshot(const std::string& folder) const {
    std::map<std::string, std::string> files;
    const std::filesystem::path root = folder_ / folder;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
      const std::string name = std::filesystem::relative(e.path(), root).string();
      files[name] = e.is_regular_file() ? Slurp(e.path().string()) : std::string("<folder>");
    }
    return files;
  }
};

}  // namespace kelvora::cli::testing
