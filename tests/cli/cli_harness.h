#pragma once
// Runs the built kelvora-cli in a fresh temporary folder and builds the
// configuration files it is run on.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/config/config_fields.h"
#include "common/model_fixtures.h"
#include "kelvora/config_file.h"
#include "kelvora/config_record.h"
#include "kelvora/figures.h"
#include "kelvora/model.h"

namespace kelvora::cli::testing {

struct CliResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string Quoted(const std::string& word) {
  std::string q = "'";
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void Put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kelvora-cli-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(folder_ / name); }

  // Names in the folder, to show that nothing half-written was left behind.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder_)) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Runs kelvora-cli with `args` inside the folder, after the shell commands
  // `prefix` (each ending in "&& "), with standard input read from `input`
  // (a path in the folder or an absolute one); standard error is a file, not
  // a terminal.
  CliResult Cli(const std::vector<std::string>& args, const std::string& prefix = "",
                const std::string& input = "/dev/null") const {
    std::string command =
        "cd " + Quoted(folder_.string()) + " && " + prefix + Quoted(KELVORA_CLI_PATH);
    for (const std::string& a : args) command += " " + Quoted(a);
    // Beside the folder, so that they are not among its entries.
    const std::string outPath = folder_.string() + ".out";
    const std::string errPath = folder_.string() + ".err";
    command += " >" + Quoted(outPath) + " 2>" + Quoted(errPath) + " <" + Quoted(input);
    const int raw = std::system(command.c_str());
    CliResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = Slurp(outPath);
    r.err = Slurp(errPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return r;
  }

  // Writes `m` as a configuration file in the folder.
  void Save(Model m, const std::string& name) const { WriteConfigRecord(m, PathOf(name)); }

  std::filesystem::path folder_;
};

// The record bytes of `path`.
inline std::string RecordOf(const std::string& path) { return Slurp(path); }

// The 6292 bytes every reader uses: all but the four unused tail bytes.
inline std::string MeaningfulBytes(const std::string& record) {
  return record.substr(0, record_layout::UnusedTailOffset);
}

inline std::string RecordBytes(Model& m) {
  PackConfigRecord(m);
  return std::string(reinterpret_cast<const char*>(m.ConfigRecord.data()), m.ConfigRecord.size());
}

inline Model EasySquare() {
  Model m = StartupModel();
  BuildFigure(m);
  m.Dt = 0.001L;
  return m;
}

using kelvora::testing::PlaceTaon;

// `count` present taons spread over all three groups at distinct random
// places in a box, with small random velocities and the easy square's
// parameters, which keep such a cloud finite for many steps.
Model RandomCloud(unsigned seed, int count);

// `m` as CSV in the two-table layout of earlier exports ("name,value,hex"
// rows, a blank line, the "taon,group,present,.." table), which import
// still reads.
std::string TwoTableCsv(const Model& m);

}  // namespace kelvora::cli::testing
