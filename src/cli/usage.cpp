/*
 * Keeps the usage line and help text of every command and assembles them on request. Find looks a
 * command up by name in CommandHelps; UsageLine puts "usage: " before the command's usage line, or
 * before the tool's for an unknown name; HelpText adds the command's help and then the shared
 * Settings and NumberFormats sections its flags ask for. An unknown command, the empty one
 * included, gets the tool's own usage and help instead.
 */
#include "cli/usage.h"

#include <array>

#include "cli/sweep/sweep_help.h"

namespace kelvora::cli {

namespace {

// One command's texts; usage is a single line, help ends with a newline so that HelpText can
// append further sections after a blank line.
struct CommandHelp {
  const char* name;
  const char* usage;
  const char* help;
  // True for export and import only, which get NumberFormats after their help.
  bool numberFormats;  // reads or writes CSV and JSON, so describes their layout
  // True for run, import, square and random, which get Settings after their help.
  bool settings;       // takes --set, so describes its names and values
};

// The CSV and JSON layouts shared by export and import, so both describe them in the same words.
constexpr char NumberFormats[] =
    "CSV layout: one table for pandas (read_csv(f, comment='#')) and spreadsheets:\n"
    "the lines '# dt,<value>,<hex>' and '# A1,..' .. '# G3,..', then the header\n"
    "'slot,present,group,x,y,z,vx,vy,vz,x_hex,..,vz_hex' and all 100 slots (x y z\n"
    "the position, vx vy vz the velocity, present the file's presence byte).\n"
    "pandas drops the '#' lines, which import needs: write them to the file before\n"
    "frame.to_csv(f, index=False). Import also reads these as a spreadsheet saves\n"
    "them (quoted cells, padded rows, a leading UTF-8 byte-order mark, also in\n"
    "JSON) and the earlier layout: a table 'name,value,hex', a blank line, then\n"
    "'taon,group,present,x,y,z,u,v,w,x_hex,..,w_hex'.\n"
    "JSON layout: {\"dt\": N, \"parameters\": {\"A1\": N, ..}, \"taons\": [{\"taon\": 1,\n"
    "\"group\": 1, \"present\": 1, \"x\": N, .., \"w\": N}, ..]}.\n"
    "Every number N is written twice: 'value', the shortest decimal that reads back\n"
    "to the same 80-bit value (nan, -nan, inf, -inf for the others), and 'hex', its\n"
    "ten bytes as 20 hexadecimal digits, sign and exponent first (1 is\n"
    "3FFF8000000000000000; CSV writes 0x before it, which import may also lack).\n"
    "On import the hex is kept, so NaN payloads and any other bit pattern come back\n"
    "exactly, while the value beside it still names it as a double-precision tool\n"
    "writes it back: read as a double it equals the hex value rounded to a double\n"
    "(either zero for either zero, the largest double or Infinity beyond the\n"
    "doubles, any NaN for a NaN), or it shows the same 15 significant digits. Any\n"
    "other value was edited and replaces the stored one, with a note on standard\n"
    "error such as 'A1: 0.5 replaces the stored 1'. A value alone (an empty hex,\n"
    "or in JSON a bare number) is taken as it is. Groups must match the taon\n"
    "numbers (1-50, 51-80, 81-100).\n";

// The --set rules shared by every command that takes --set.
constexpr char Settings[] =
    "--set NAME=VALUE (repeatable) sets one number of the configuration after it\n"
    "is read or built, in the order given. NAME is dt, A1 .. G3 (parameter letter,\n"
    "group digit), or a taon field with its slot number 1..100: x12, y12, z12 for\n"
    "the position, vx12, vy12, vz12 for the velocity (u12, v12, w12, the JSON\n"
    "names, are the same), present12 for the presence byte. VALUE is a decimal\n"
    "with '.' (0.5, -1e-3, inf, nan), read correctly rounded, or 0x and exactly 20\n"
    "hexadecimal digits, the ten bytes as the CSV and JSON files write them; a\n"
    "presence byte is an integer 0..255 (0 absent). A changed taon starts its next\n"
    "step from the new value. Each NAME may be given once.\n";

// The 9 must stay equal to the number of entries listed; sweep's texts, SweepUsage and SweepHelp,
// come from sweep_help.h and it takes neither shared section.
constexpr std::array<CommandHelp, 9> CommandHelps{{
    {"run",
     "kelvora-cli run IN.kvl OUT.kvl --steps N [--cool] [--no-fv] [--dt X] [--threads T] "
     "[--trajectory FILE.xyz [--every K]] [--log FILE.csv [--log-every K]] "
     "[--checkpoint FILE [--checkpoint-every K] [--replace-checkpoint]] "
     "[--frames DIR [--frames-every K] "
     "[--theta T] [--phi P] [--psi S] [--scale Z | --fit] [--size WxH] [--centre X,Y] "
     "[--numbers]] [--set NAME=VALUE].. [--quiet]",
     "Loads IN.kvl as the program's Open does, performs N steps of the simulation and\n"
     "writes the state reached to OUT.kvl (OUT may be IN). The result is bit for bit\n"
     "what the window's run of N steps from the same file and dt leaves.\n"
     "\n"
     "  --steps N           number of steps (0 or more), required\n"
     "  --cool              damp every velocity by 1 % per step (the Cool box)\n"
     "  --no-fv             leave the FV velocity rules off (they are on by default)\n"
     "  --dt X              time step, a decimal with '.'; default: the file's dt,\n"
     "                      which OUT then records (or: --set dt=X; not both)\n"
     "  --threads T         threads for the forces; any T gives the same bits.\n"
     "                      0 (default): one per core this process may run on\n"
     "                      (its CPU affinity, e.g. a Slurm allocation); measured\n"
     "                      faster than one thread also with other programs busy\n"
     "  --trajectory FILE   write extended XYZ frames (OVITO, ASE, VMD) of the start,\n"
     "                      every K-th step and the last step: present taons with\n"
     "                      species F, S or O for colour group 1, 2 or 3,\n"
     "                      position, id (taon number), group, masses (1),\n"
     "                      momenta and velo (both the velocity); the comment line\n"
     "                      carries step, dt, Cool, FV and A1 .. G3. A FILE ending\n"
     "                      in .gz is written gzip-compressed, a gzip member per\n"
     "                      frame\n"
     "  --every K           frame interval for --trajectory (default 1)\n"
     "  --log FILE.csv      write a run log as the run goes: one row for the start,\n"
     "                      every K-th step and the last step, under a header of\n"
     "                      the columns below (values as the shortest decimals that\n"
     "                      read back exactly)\n"
     "  --log-every K       row interval for --log (default 100)\n"
     "  --checkpoint FILE   keep FILE a checkpoint to resume from: written every K\n"
     "                      steps and at least once a minute, on an interrupt and at\n"
     "                      the end (see 'kelvora-cli resume --help'). A FILE\n"
     "                      of a run that has not reached its target is refused,\n"
     "                      with the resume command that goes on with it\n"
     "  --checkpoint-every K  checkpoint interval in steps (default 1000)\n"
     "  --replace-checkpoint  replace FILE even when it holds an unfinished run\n"
     "  --set NAME=VALUE    change a number of IN before the run (see below)\n"
     "  --frames DIR        write the taon image of the start and of every K-th step\n"
     "                      as DIR/frame_000000.png, frame_000001.png, ... (frame n\n"
     "                      shows step n x K), as 'kelvora-cli render' draws it;\n"
     "                      DIR must exist. A video of any frame size (the pad\n"
     "                      makes both sides even, as libx264 needs):\n"
     "                      ffmpeg -framerate 30 -i DIR/frame_%06d.png\n"
     "                        -vf \"pad=ceil(iw/2)*2:ceil(ih/2)*2\" -pix_fmt yuv420p\n"
     "                        out.mp4\n"
     "  --frames-every K    step interval for --frames (default 1)\n"
     "  --theta T, --phi P, --psi S, --scale Z, --size WxH, --centre X,Y, --numbers\n"
     "                      the view of every frame, as for 'kelvora-cli render'\n"
     "                      (default: the window's first view, 596x195)\n"
     "  --fit               scale and centre the frames' view so that every present\n"
     "                      taon of the start is inside the picture, in the angles\n"
     "                      and size given; not with --scale or --centre. With no\n"
     "                      taon present, or all at one point, the default scale and\n"
     "                      centre are kept and a line on standard error says so\n"
     "  --quiet             no progress reports and no closing line\n"
     "\n"
     "Run log columns (units are the model's own, dimensionless; unit mass; every\n"
     "sum over the present taons in slot order, in 80-bit reals):\n"
     "  step                the steps done from the start\n"
     "  time                step x dt\n"
     "  kinetic_energy      sum of |v|^2 / 2\n"
     "  max_speed           the largest |v|\n"
     "  centre_x            the mean position: x\n"
     "  centre_y            .. y\n"
     "  centre_z            .. z\n"
     "  radius_of_gyration  sqrt of the mean squared distance from the centre\n"
     "  kinetic_energy_1    the kinetic energy of colour group 1 (taons 1-50)\n"
     "  kinetic_energy_2    .. of group 2 (51-80)\n"
     "  kinetic_energy_3    .. of group 3 (81-100)\n"
     "  potential_energy    -1/2 the sum over ordered pairs i, j of A x U(r_ij),\n"
     "                      A and U(r) those of the partner j's group (see the guide)\n"
     "  total_energy        kinetic_energy + potential_energy; kept by the motion\n"
     "                      (up to the integration error) only when the groups'\n"
     "                      parameters are equal and the FV rules and Cool are off\n"
     "  momentum_x          sum of v: x; kept only when the groups' parameters are\n"
     "                      equal\n"
     "  momentum_y          .. y\n"
     "  momentum_z          .. z\n"
     "With no taon present the centre and radius are nan; coincident taons or an\n"
     "overflow give inf or nan in the potential, never a fault.\n"
     "\n"
     "Every output is checked before the first step: a folder that does not exist or\n"
     "a target that may not be written stops the run at once (status 1).\n"
     "\n"
     "Progress: on a terminal a line rewritten in place, 'step K/N  R steps/s  T left';\n"
     "otherwise (a log file, nohup, a batch job) a line 'step K/N  R steps/s' every\n"
     "10 s. At the end one line on standard error, for example\n"
     "'100000 steps in 14 min 02 s, 118.7 steps/s, kinetic energy 0.0123'.\n"
     "\n"
     "An arithmetic fault at step K prints 'step K: <message>.', writes OUT with the\n"
     "state the fault leaves (a fault in the time step: step K-1; in the FV rules:\n"
     "step K), the trajectory and log up to step K-1, keeps the last checkpoint from\n"
     "before step K, and exits with status 3.\n"
     "\n"
     "Runaway warning: the kinetic energy is checked after every step. The first\n"
     "time it exceeds 10^6 x max(E0, 1), E0 the kinetic energy at step 0, one line\n"
     "goes to standard error, even with --quiet:\n"
     "  warning: step K: kinetic energy has grown from E0 to E (see the guide).\n"
     "with the causes in effect before ' (see the guide)': '; the FV rules are on'\n"
     "and '; the groups' parameters differ, so the forces are not reciprocal'\n"
     "(numbers to 6 significant digits). Such growth is almost always the FV rules\n"
     "feeding energy in or an integration error, not physics. The run goes on and\n"
     "its exit status stays 0. The checkpoint keeps E0 and the step of the\n"
     "warning, so a resumed run warns exactly as the unbroken run.\n"
     "\n"
     "Ctrl+C, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1 or SIGUSR2 (as a batch system or a\n"
     "closed terminal sends them) finish the step in progress, write OUT with the\n"
     "state after it, a checkpoint when one was asked for, and whole trajectory\n"
     "frames and log rows, print 'interrupted: OUT holds step K' (with a\n"
     "checkpoint: followed by '; go on with `kelvora-cli resume FILE OUT`') and exit\n"
     "with status 130. SIGINT and SIGHUP ignored at start (nohup) stay ignored.\n"
     "\n"
     "Why two runs of N steps differ from one run of 2N steps with the FV rules on:\n"
     "the rules change the velocities the next step starts from, and a .kvl file\n"
     "has no room for them, so a run started from OUT starts from the saved\n"
     "velocities instead. To split a run exactly, give --checkpoint and continue it\n"
     "with 'kelvora-cli resume'.\n"
     "\n"
     "No output may be another output or IN, under any name or link (status 2);\n"
     "OUT may be IN.\n",
     false, true},
    {"resume",
     "kelvora-cli resume FILE OUT.kvl [--steps M] [--threads T] [--quiet]",
     "Goes on with the run whose checkpoint is FILE, exactly as the unbroken run\n"
     "would have: the same bits in OUT, and the trajectory and run log FILE names\n"
     "continued in place (first cut back to what they held when FILE was written,\n"
     "so nothing is doubled). FILE is kept up to date as 'run --checkpoint' keeps it.\n"
     "Steps count on from the original start.\n"
     "\n"
     "FILE records its files relative to its own folder: a run folder copied or\n"
     "moved elsewhere goes on in its new place and never touches the old one.\n"
     "(A checkpoint of an earlier version, which recorded absolute paths, goes on\n"
     "only in the folder it was written in.) Before anything is cut, the\n"
     "trajectory and run log are checked against a CRC-32 of what the run wrote:\n"
     "one that was edited, compressed or uncompressed, or replaced by a symbolic\n"
     "link is refused with its path and the reason, and left as it is.\n"
     "\n"
     "  --steps M           stop after M more steps; the run's target stays (or\n"
     "                      moves on to the new stop when that lies beyond it), so\n"
     "                      a later resume without --steps goes on to it; default:\n"
     "                      on to the step the run was started for\n"
     "  --threads T         threads for the forces (any T gives the same bits);\n"
     "                      0 (default): one per core this process may run on\n"
     "  --quiet             no progress reports and no closing line\n"
     "\n"
     "The runaway warning (see 'kelvora-cli run --help') goes on as in the\n"
     "unbroken run: given once, at the same step. A checkpoint written by an\n"
     "earlier version holds no kinetic energy of step 0; its growth is then\n"
     "measured from the kinetic energy at the step the resume starts from.\n"
     "\n"
     "--cool, --no-fv, --dt, --set and the output and view options cannot be given:\n"
     "the checkpoint fixes them (frames keep the view the run started with). A\n"
     "damaged or foreign FILE is refused with the reason (status 1). Faults and\n"
     "interrupts end the run as they end 'run'. While a run or resume holds FILE\n"
     "(FILE.lock names its process and host), another exits at once with 'FILE is\n"
     "in use by process P on H' (status 1).\n",
     false, false},
    {"show", "kelvora-cli show IN.kvl|- [--velocities | --stats]",
     "Prints dt, the eighteen parameters and the present taons (number, group and\n"
     "position x y z) with numbers as the program writes them. IN '-' reads the\n"
     "configuration from standard input.\n"
     "\n"
     "  --velocities        add the velocity u v w of each taon\n"
     "  --stats             print instead the run log's header and one row for the\n"
     "                      configuration, at step 0 (see 'kelvora-cli run --help')\n",
     false, false},
    {"export", "kelvora-cli export IN.kvl|- OUT.csv|OUT.json|- [--format csv|json]",
     "Writes the configuration IN.kvl as CSV or JSON, chosen by OUT's extension.\n"
     "\n"
     "  --format F          csv or json: the format of OUT when its name does not\n"
     "                      end in .csv or .json; needed for '-'\n"
     "\n"
     "IN '-' reads the configuration from standard input, OUT '-' writes to\n"
     "standard output, so that export works in a pipe:\n"
     "  kelvora-cli export end.kvl - --format json | jq .parameters\n"
     "With SIGPIPE at its default a reader that stops early ends the command\n"
     "silently; with SIGPIPE ignored the failed write is an error (status 1).\n",
     true, false},
    {"import",
     "kelvora-cli import IN.csv|IN.json|- OUT.kvl|- [--format csv|json] "
     "[--set NAME=VALUE]..",
     "Reads a configuration written by export (or made to its layout) and writes it\n"
     "as OUT.kvl. Errors name the file, line and field.\n"
     "\n"
     "  --format F          csv or json: the format of IN when its name does not\n"
     "                      end in .csv or .json; needed for '-'\n"
     "  --set NAME=VALUE    change a number of what was read (see below)\n"
     "\n"
     "IN '-' reads standard input (at most 4 MiB, as a file), OUT '-' writes the\n"
     "configuration to standard output:\n"
     "  jq '.parameters.A1.value = 0.5' end.json |\n"
     "      kelvora-cli import - new.kvl --format json\n",
     true, true},
    {"render",
     "kelvora-cli render IN.kvl OUT.png [--theta T] [--phi P] [--psi S] [--scale Z | --fit] "
     "[--size WxH] [--centre X,Y] [--numbers]",
     "Draws the taon image of IN.kvl as the window's drawing area shows it and writes\n"
     "it as the PNG picture OUT.png: the same pixels as the window's File > Save\n"
     "Picture in the same view, size and centre.\n"
     "\n"
     "  --theta T           accumulated turn about the first axis, in radians\n"
     "  --phi P             accumulated turn about the third axis, in radians\n"
     "  --psi S             accumulated turn about the second axis, in radians\n"
     "                      (all three 0 by default, as the window starts; each\n"
     "                      press of a turn button adds or takes 0.01 at the\n"
     "                      track bar's first position)\n"
     "  --scale Z           zoom (default 120, the window's start and 'Move to\n"
     "                      center')\n"
     "  --size WxH          picture size in pixels, 1 to 16384 each (default\n"
     "                      596x195, the window's drawing area at its first size)\n"
     "  --centre X,Y        the pixel the view is centred on (default: the middle\n"
     "                      of the picture, halves rounded to even). The window\n"
     "                      centres on half its outer width, frame included, so\n"
     "                      with a frame 2 pixels wide on each side its centre is\n"
     "                      300,98 at the first size\n"
     "  --numbers           write the taon numbers beside the taons (View > Show\n"
     "                      Numbers of Points)\n"
     "  --fit               choose the zoom and centre that show every present taon\n"
     "                      inside the picture, in the angles and size given; not\n"
     "                      with --scale or --centre. With no taon present, or all\n"
     "                      at one point, the default zoom and centre are kept and\n"
     "                      a line on standard error says so\n"
     "\n"
     "Numbers are decimals with '.'. OUT.png is replaced whole or not at all.\n",
     false, false},
    {"square", "kelvora-cli square OUT.kvl [--set NAME=VALUE]..",
     "Writes the easy square, four taons at rest at the corners of a square, with\n"
     "dt 0.001, as a starting point.\n"
     "\n"
     "  --set NAME=VALUE    change a number of the square (see below)\n",
     false, true},
    {"random",
     "kelvora-cli random OUT.kvl --seed S [--present N] [--box L] [--speed V] "
     "[--zero-momentum] [--set NAME=VALUE]..",
     "Writes a random starting configuration, the same bit for bit for the same\n"
     "arguments on every machine.\n"
     "\n"
     "  --seed S            the seed, a whole number 0 .. 18446744073709551615,\n"
     "                      required\n"
     "  --present N         number of present taons, 0 .. 100 (default 100)\n"
     "  --box L             side of the cube around the origin the taons lie in\n"
     "                      (default 3)\n"
     "  --speed V           largest velocity component (default 0.2)\n"
     "  --zero-momentum     take the mean velocity of the present taons from each,\n"
     "                      so that the cloud's centre does not drift (see below)\n"
     "  --set NAME=VALUE    change a number of the start (see below), after\n"
     "                      --zero-momentum\n"
     "\n"
     "L and V are decimals or 0x hex as for --set, finite and 0 or more.\n"
     "\n"
     "Generator: std::mt19937_64 seeded with S, the sequence the C++ standard\n"
     "fixes. Each 64-bit draw r becomes u = r / 2^64, exact in the 80-bit format.\n"
     "The present slots, in increasing order, take six draws each, in the order x,\n"
     "y, z, vx, vy, vz: a coordinate is (u - 1/2) * L, a velocity component\n"
     "(2u - 1) * V, each rounded once to nearest (the subtraction and doubling are\n"
     "exact). So each coordinate lies within L/2 of 0 and each velocity component\n"
     "within V of 0.\n"
     "\n"
     "Present slots: 1 + floor(k * 100 / N) for k = 0 .. N-1, spread evenly so that\n"
     "each colour group (1-50, 51-80, 81-100) keeps its share; all 100 for N = 100,\n"
     "1, 3, .. 99 for N = 50. Their presence byte is 1; absent slots are all zero.\n"
     "dt is 0.001 and every group has the easy square's parameters: A 1, B 2.718,\n"
     "C 5, D 10, F 20, G 30.\n"
     "\n"
     "--zero-momentum, for each of vx, vy, vz: the velocities of the present taons\n"
     "are summed in increasing slot order, the sum is divided once by N, and that\n"
     "mean is subtracted from each, every operation in 80-bit reals rounded once to\n"
     "nearest. The momentum left (the sum of the velocities, as the run log's\n"
     "momentum_x .. momentum_z) is that rounding: a few units in the last place of\n"
     "the speeds, such as 1e-19, not exactly 0.\n",
     false, true},
    {"sweep", SweepUsage, SweepHelp, false, false},
}};

// The usage line for a command that is not in CommandHelps.
constexpr char ToolUsage[] =
    "kelvora-cli <command> [arguments]   "
    "(run, resume, show, export, import, square, random, render, sweep)";

// The help for a command that is not in CommandHelps, ending with the exit statuses every command
// shares.
constexpr char ToolHelp[] =
    "Runs, inspects and converts Kelvora configurations (.kvl) without the window.\n"
    "\n"
    "Commands:\n"
    "  run      run the simulation for a number of steps\n"
    "  resume   go on with a run from its checkpoint\n"
    "  show     print a configuration as a table\n"
    "  export   write a configuration as CSV or JSON\n"
    "  import   read a configuration from CSV or JSON\n"
    "  square   write the easy square\n"
    "  random   write a seeded random start\n"
    "  render   draw the taon image as a PNG picture\n"
    "  sweep    run the tasks of a sweep plan, here or on Slurm\n"
    "\n"
    "'kelvora-cli <command> --help' describes each; 'kelvora-cli --version' prints\n"
    "the version.\n"
    "Exit status: 0 done, 1 file error, 2 usage error, 3 arithmetic fault,\n"
    "130 run interrupted.\n";

// Linear search in table order; returns nullptr for a name not in the table.
const CommandHelp* Find(const std::string& command) {
  for (const CommandHelp& c : CommandHelps) {
    if (command == c.name) return &c;
  }
  return nullptr;
}

}  // namespace

std::string UsageLine(const std::string& command) {
  const CommandHelp* c = Find(command);
  // An unknown command falls back to the tool's usage line.
  return std::string("usage: ") + (c != nullptr ? c->usage : ToolUsage);
}

std::string HelpText(const std::string& command) {
  const CommandHelp* c = Find(command);
  // Example: HelpText("") gives "usage: kelvora-cli <command> ...", a blank line, then ToolHelp.
  if (c == nullptr) return UsageLine("") + "\n\n" + ToolHelp;
  // Each further section after a blank line.
  std::string text = UsageLine(command) + "\n\n" + c->help;
  // Each help ends with a newline, so this extra one leaves a blank line before the section.
  if (c->settings) text += std::string("\n") + Settings;
  // Comes after Settings when both are asked for, as for import.
  if (c->numberFormats) text += std::string("\n") + NumberFormats;
  return text;
}

}  // namespace kelvora::cli
