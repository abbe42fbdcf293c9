/*
 * Samples the first line of /proc/stat with this process's own CPU time and turns two samples into
 * a thread count. FreeCores keeps the previous sample and last result in statics shared by all
 * threads. One thread re-measures under a try-lock while the others reuse the last figure, which
 * stays 0 (seen as 1) until a second sample arrives.
 */
#include "core/free_cores.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace kelvora {

namespace {

constexpr auto Interval = std::chrono::milliseconds(250);

std::optional<CoreSample> SampleNow() {
  std::ifstream stat("/proc/stat");
  std::string line;
  if (!stat || !std::getline(stat, line)) return std::nullopt;
  std::optional<CoreSample> s = ParseCpuLine(line);
  if (!s) return s;
  timespec own{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &own);
  const double ticksPerSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
  // Own CPU time in clock ticks, so it can be subtracted from /proc/stat's counts: 1.5 s at 100
  // ticks per second is 150.
  s->OwnTicks = (static_cast<double>(own.tv_sec) + static_cast<double>(own.tv_nsec) * 1e-9) * ticksPerSecond;
  return s;
}

int SystemCores() {
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : 1;
}

}  // namespace

std::optional<CoreSample> ParseCpuLine(std::string_view statText) {
  std::istringstream in{std::string(statText)};
  std::string label;
  if (!(in >> label) || label != "cpu") return std::nullopt;
  CoreSample s;
  std::uint64_t value = 0;
  int field = 0;
  while (in >> value) {
    s.Total += value;
    if (field == 3 || field == 4) s.Idle += value;  // idle, iowait
    ++field;
  }
  // Without field 3 there is no idle count, so the line is refused.
  if (field < 4) return std::nullopt;
  return s;
}

int FreeCoresBetween(const CoreSample& before, const CoreSample& after, int systemCores,
                     int cores) {
  // Counters that stalled or ran backwards give no interval to judge.
  if (after.Total <= before.Total || after.Idle < before.Idle || systemCores < 1) return cores;
  const double total = static_cast<double>(after.Total - before.Total);
  const double busy = total - static_cast<double>(after.Idle - before.Idle);
  const double others = std::max(0.0, busy - (after.OwnTicks - before.OwnTicks));
  // Foreign busy ticks over ticks per core: 400 ticks on 4 cores with 150 foreign gives 1.5 cores,
  // so cores = 4 yields floor(4 - 1.5 + 0.5) = 3.
  const double othersCores = others / (total / systemCores);
  const double free = std::floor(static_cast<double>(cores) - othersCores + 0.5);
  return static_cast<int>(std::clamp(free, 1.0, static_cast<double>(cores)));
}

int FreeCores(int cores) {
  static std::mutex mutex;
  static std::optional<CoreSample> last;
  static std::chrono::steady_clock::time_point lastTime;
  static std::atomic<int> free{0};  // 0: not measured yet
  static bool unreadable = false;
  std::unique_lock lock(mutex, std::try_to_lock);
  // Another thread is measuring: the last figure will do.
  if (!lock.owns_lock()) return std::clamp(free.load(), 1, cores);
  if (unreadable) return cores;
  const auto now = std::chrono::steady_clock::now();
  if (last && now - lastTime < Interval) return std::clamp(free.load(), 1, cores);
  const std::optional<CoreSample> sample = SampleNow();
  if (!sample) {
    // Remembered, so later calls return all cores without trying again.
    unreadable = true;
    return cores;
  }
  if (last) free = FreeCoresBetween(*last, *sample, SystemCores(), cores);
  last = sample;
  lastTime = now;
  return std::clamp(free.load(), 1, cores);
}

}  // namespace kelvora
