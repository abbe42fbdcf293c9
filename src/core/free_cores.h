#pragma once
// How many cores other programs leave free, measured: the default thread
// count of a step. A second thread helps only on a core of its own; on a
// core that another program keeps busy it runs in turns with it, and the
// step, which waits for its slowest part, becomes slower than on one thread.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvora {

// What the system had done by one moment: all cores' time and their idle
// time (from /proc/stat, in clock ticks), and this process's own CPU time.
struct CoreSample {
  std::uint64_t Total = 0, Idle = 0;
  double OwnTicks = 0;
};

// The first line of /proc/stat ("cpu  user nice system idle iowait irq
// softirq steal ..."): total and idle (idle + iowait) ticks.
std::optional<CoreSample> ParseCpuLine(std::string_view statText);

// Threads for `cores` usable cores between two samples: the cores minus the
// work of other programs (busy time not this process's own), rounded to the
// nearest whole core, at least 1. `systemCores` is how many cores the
// sample's ticks are shared among.
int FreeCoresBetween(const CoreSample& before, const CoreSample& after, int systemCores,
                     int cores);

// The free cores of this machine now, re-measured at most every quarter
// second, any thread may ask. 1 until a first interval has passed; one per
// core where /proc/stat cannot be read.
int FreeCores(int cores);

}  // namespace kelvora
