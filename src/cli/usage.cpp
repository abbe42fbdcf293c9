#include "cli/usage.h"

#include <array>

namespace kelvora::cli {

namespace {

struct CommandHelp {
  const char* name;
  const char* usage;
  const char* help;
  bool numberFormats;  // reads or writes CSV and JSON, so describes their layout
};

constexpr char NumberFormats[] =
    "CSV layout: a table 'name,value,hex' with dt and A1 .. G3, a blank line, then a\n"
    "table 'taon,group,present,x,y,z,u,v,w,x_hex,..,w_hex' with all 100 slots\n"
    "(x y z the position, u v w the velocity, present the file's presence byte).\n"
    "JSON layout: {\"dt\": N, \"parameters\": {\"A1\": N, ..}, \"taons\": [{\"taon\": 1,\n"
    "\"group\": 1, \"present\": 1, \"x\": N, .., \"w\": N}, ..]}.\n"
    "Every number N is written twice: 'value', the shortest decimal that reads back\n"
    "to the same 80-bit value (nan, -nan, inf, -inf for the others), and 'hex', its\n"
    "ten bytes as 20 hexadecimal digits, sign and exponent first (1 is\n"
    "3FFF8000000000000000). On import the hex is what counts, so NaN payloads and\n"
    "any other bit pattern come back exactly; a value given beside it must agree.\n"
    "To change a number, edit the value and empty its hex (in JSON a bare number\n"
    "will do). Groups must match the taon numbers (1-50, 51-80, 81-100).\n";

constexpr std::array<CommandHelp, 5> Commands{{
    {"run",
     "kelvora-cli run IN.kvl OUT.kvl --steps N [--cool] [--no-fv] [--dt X] [--threads T] "
     "[--trajectory FILE.xyz [--every K]] [--quiet]",
     "Loads IN.kvl as the program's Open does, performs N steps of the simulation and\n"
     "writes the state reached to OUT.kvl (OUT may be IN). The result is bit for bit\n"
     "what the window's run of N steps from the same file and dt leaves.\n"
     "\n"
     "  --steps N           number of steps (0 or more), required\n"
     "  --cool              damp every velocity by 1 % per step (the Cool box)\n"
     "  --no-fv             leave the FV velocity rules off (they are on by default)\n"
     "  --dt X              time step, a decimal with '.'; default: the file's dt,\n"
     "                      which OUT then records\n"
     "  --threads T         threads for the forces; 0 (default) one per core\n"
     "  --trajectory FILE   write extended XYZ frames (OVITO, ASE, VMD) of the start\n"
     "                      and every K-th step: present taons with species X,\n"
     "                      position, id (taon number), group and velocity (velo)\n"
     "  --every K           frame interval for --trajectory (default 1)\n"
     "  --quiet             no progress line (it is only shown on a terminal)\n"
     "\n"
     "An arithmetic fault at step K prints 'step K: <message>.', writes OUT with the\n"
     "state the fault leaves (a fault in the time step: step K-1; in the FV rules:\n"
     "step K) and the trajectory up to step K-1, and exits with status 3.\n"
     "Ctrl+C, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1 or SIGUSR2 stops between two steps\n"
     "and exits with status 130 without writing OUT or the trajectory, and without\n"
     "leaving temporary files; SIGINT and SIGHUP ignored at start (nohup) stay\n"
     "ignored.\n",
     false},
    {"show", "kelvora-cli show IN.kvl [--velocities]",
     "Prints dt, the eighteen parameters and the present taons (number, group and\n"
     "position x y z) with numbers as the program writes them.\n"
     "\n"
     "  --velocities        add the velocity u v w of each taon\n",
     false},
    {"export", "kelvora-cli export IN.kvl OUT.csv|OUT.json",
     "Writes the configuration IN.kvl as CSV or JSON, chosen by OUT's extension.\n"
     "\n",
     true},
    {"import", "kelvora-cli import IN.csv|IN.json OUT.kvl",
     "Reads a configuration written by export (or made to its layout) and writes it\n"
     "as OUT.kvl. Errors name the file, line and field.\n"
     "\n",
     true},
    {"square", "kelvora-cli square OUT.kvl",
     "Writes the easy square, four taons at rest at the corners of a square, with\n"
     "dt 0.001, as a starting point.\n",
     false},
}};

constexpr char ToolUsage[] = "kelvora-cli <command> [arguments]   (run, show, export, import, square)";

constexpr char ToolHelp[] =
    "Runs, inspects and converts Kelvora configurations (.kvl) without the window.\n"
    "\n"
    "Commands:\n"
    "  run      run the simulation for a number of steps\n"
    "  show     print a configuration as a table\n"
    "  export   write a configuration as CSV or JSON\n"
    "  import   read a configuration from CSV or JSON\n"
    "  square   write the easy square\n"
    "\n"
    "'kelvora-cli <command> --help' describes each.\n"
    "Exit status: 0 done, 1 file error, 2 usage error, 3 arithmetic fault,\n"
    "130 run interrupted.\n";

const CommandHelp* Find(const std::string& command) {
  for (const CommandHelp& c : Commands) {
    if (command == c.name) return &c;
  }
  return nullptr;
}

}  // namespace

std::string UsageLine(const std::string& command) {
  const CommandHelp* c = Find(command);
  return std::string("usage: ") + (c != nullptr ? c->usage : ToolUsage);
}

std::string HelpText(const std::string& command) {
  const CommandHelp* c = Find(command);
  if (c == nullptr) return UsageLine("") + "\n\n" + ToolHelp;
  return UsageLine(command) + "\n\n" + c->help + (c->numberFormats ? NumberFormats : "");
}

}  // namespace kelvora::cli
