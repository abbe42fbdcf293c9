// The sbatch script of a sweep: words a shell reads back exactly, whatever
// bytes the paths hold, and the job-array lines Slurm needs.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "cli/cli_errors.h"
#include "cli/sweep/sweep_slurm.h"

namespace kelvora::cli {
namespace {

// Reads a whole file in binary, with no newline translation. A file that cannot be opened gives an
// empty string, as the stream then yields no characters.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What /bin/sh prints for `printf '%s' WORD`.
std::string ShellReads(const std::string& word) {
  // mkstemp needs a writable array ending in XXXXXX, and it replaces those characters with the
  // unique name it creates.
  char name[] = "/tmp/kelvora-shell-word-XXXXXX";
  const int fd = ::mkstemp(name);
  // Marker text that test cases do not expect, so a failure to get a file shows up as a mismatch
  // rather than a crash.
  if (fd < 0) return "<no temporary file>";
  ::close(fd);
  // The whole inner command is quoted once more for `sh -c`, while `word` goes in as it stands.
  // The shell therefore parses the quoting under test, and printf '%s' adds no newline, so the
  // file holds exactly the parsed bytes.
  const std::string command =
      "/bin/sh -c " + ShellQuoted("printf '%s' " + word + " > " + ShellQuoted(name));
  const int status = std::system(command.c_str());
  // Any nonzero exit, for example from a quoting that leaves the shell with a syntax error, gives
  // a marker instead of a partial file.
  std::string read = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Slurp(name) : "<sh failed>";
  std::filesystem::remove(name);
  return read;
}

struct Word {
  const char* name;
  std::string text;
};

class ShellQuoting : public ::testing::TestWithParam<Word> {};

TEST_P(ShellQuoting, TheShellReadsBackTheSameBytes) {
  const std::string quoted = ShellQuoted(GetParam().text);
  EXPECT_EQ(ShellReads(quoted), GetParam().text) << quoted;
}

// Each word carries one kind of character the shell treats specially: spaces, quotes, $
// expansions, backticks, newline, backslashes, glob characters, or a leading dash.
INSTANTIATE_TEST_SUITE_P(
    Words, ShellQuoting,
    ::testing::Values(Word{"Plain", "/home/ana/grid.toml"}, Word{"Empty", ""},
                      Word{"Spaces", "/home/ana/my sweeps/grid  one.toml"},
                      Word{"SingleQuotes", "/home/o'neil/it's.toml"},
                      Word{"DoubleQuotes", "/tmp/\"quoted\".toml"},
                      Word{"Dollar", "/tmp/$HOME/${PATH}/$(id).toml"},
                      Word{"Backticks", "/tmp/`rm -rf x`.toml"},
                      Word{"Newline", "/tmp/two\nlines.toml"},
                      Word{"Backslashes", "/tmp/a\\b\\'c.toml"},
                      Word{"Glob", "/tmp/*?[a].toml"},
                      Word{"LeadingDash", "-rf"}),
    [](const ::testing::TestParamInfo<Word>& p) { return std::string(p.param.name); });

// Four tasks, so the array line is 0-3. Neither partition nor time is set, so tests add only what
// they check.
SlurmOptions Options() {
  SlurmOptions o;
  o.tool = "/usr/bin/kelvora-cli";
  o.plan = "/data/grid.toml";
  o.tasks = 4;
  return o;
}

// The "\n" prefix lets the first line match too. The line must end in a newline, so a longer line
// that starts the same does not count.
bool HasLine(const std::string& script, const std::string& line) {
  return ("\n" + script).find("\n" + line + "\n") != std::string::npos;
}

TEST(SlurmScript, JobArrayWithRequeueAndSignalBeforeTheLimit) {
  SlurmOptions o = Options();
  o.maxRunning = 2;
  o.partition = "debug";
  o.time = "1-02:00:00";
  const std::string s = SlurmScript(o);
  // rfind from position 0 tests only for a prefix, so the script must start with the shebang.
  EXPECT_EQ(s.rfind("#!/bin/sh\n", 0), 0u);
  for (const char* line : {"#SBATCH --array=0-3%2", "#SBATCH --requeue", "#SBATCH --signal=B:TERM@120",
                           "#SBATCH --partition=debug", "#SBATCH --time=1-02:00:00"}) {
    EXPECT_TRUE(HasLine(s, line)) << line << "\n" << s;
  }
  // Paths are single-quoted, and the task id and CPU count stay in double quotes so the shell
  // expands them at run time. The CPU count falls back to 1 when Slurm does not set it.
  EXPECT_TRUE(HasLine(s, "exec '/usr/bin/kelvora-cli' sweep '/data/grid.toml' --task "
                         "\"$SLURM_ARRAY_TASK_ID\" --threads \"${SLURM_CPUS_PER_TASK:-1}\""))
      << s;
}

TEST(SlurmScript, OptionalLinesOnlyWhenAsked) {
  const std::string s = SlurmScript(Options());
  // Without maxRunning the array line has no %N limit.
  EXPECT_TRUE(HasLine(s, "#SBATCH --array=0-3")) << s;
  EXPECT_EQ(s.find("--partition"), std::string::npos);
  EXPECT_EQ(s.find("--time"), std::string::npos);
}

// The script itself run by a shell: the tool, at a path full of shell
// characters, gets exactly the words it should.
TEST(SlurmScript, TheExecLineHandsTheToolItsWords) {
  // The folder name holds a space, single quotes, $, backticks and a newline, so every path under
  // it exercises the quoting.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "kelvora slurm 'q' $x `y`\nz";
  std::filesystem::create_directories(folder);
  const std::string tool = (folder / "fake tool").string();
  const std::string args = (folder / "args").string();
  // The fake tool writes each argument followed by '|' to the file named by $ARGS. An argument
  // that was split or joined therefore shows up as a different pattern of bars.
  std::ofstream(tool) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done > \"$ARGS\"\n";
  // owner_all includes execute, so the script's exec can run the fake tool.
  std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
  SlurmOptions o = Options();
  o.tool = tool;
  o.plan = (folder / "my plan's \"grid\".toml").string();
  const std::string script = (folder / "job.sh").string();
  std::ofstream(script) << SlurmScript(o);
  // The variables are set for this one command and reach the script's exec. Running it via /bin/sh
  // means the script file need not be executable.
  const std::string command = "SLURM_ARRAY_TASK_ID=3 SLURM_CPUS_PER_TASK=2 ARGS=" +
                              ShellQuoted(args) + " /bin/sh " + ShellQuoted(script);
  EXPECT_EQ(std::system(command.c_str()), 0);
  // The tool must get the plan path byte for byte as one word, the task id 3 and the thread count
  // 2 from the variables.
  EXPECT_EQ(Slurp(args), "sweep|" + o.plan + "|--task|3|--threads|2|");
  std::filesystem::remove_all(folder);
}

struct BadOption {
  const char* name;
  std::optional<std::string> partition;
  std::optional<std::string> time;
};

class SlurmOptionErrors : public ::testing::TestWithParam<BadOption> {};

// The options must be refused with UsageError by SlurmScript itself, so no partial script is
// returned.
TEST_P(SlurmOptionErrors, AreRefusedBeforeAnyScript) {
  SlurmOptions o = Options();
  o.partition = GetParam().partition;
  o.time = GetParam().time;
  EXPECT_THROW(SlurmScript(o), UsageError);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SlurmOptionErrors,
    ::testing::Values(BadOption{"PartitionWithSpace", "long jobs", std::nullopt},
                      BadOption{"PartitionWithNewline", "debug\n#SBATCH --uid=0", std::nullopt},
                      BadOption{"EmptyPartition", "", std::nullopt},
                      BadOption{"TimeWithLetters", std::nullopt, "1h"},
                      BadOption{"TimeWithSpace", std::nullopt, "1 00:00"},
                      BadOption{"EmptyTime", std::nullopt, ""}),
    [](const ::testing::TestParamInfo<BadOption>& p) { return std::string(p.param.name); });

TEST(SlurmOptionsAccepted, CommonForms) {
  // Accepted time forms: minutes, h:mm:ss, days-hours and days-h:mm:ss. The partition shows that
  // underscores, dots and dashes are allowed.
  for (const char* time : {"30", "1:30:00", "2-12", "2-12:30:00"}) {
    SlurmOptions o = Options();
    o.time = time;
    o.partition = "gpu_a100.long-2";
    EXPECT_NO_THROW(SlurmScript(o)) << time;
  }
}

}  // namespace
}  // namespace kelvora::cli
