#include "core/worker_pool.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <system_error>

#include "core/math/slow_path.h"
#include "kelvora/model_step.h"

namespace kelvora {

namespace {
// More threads than taons can never help; the cap also keeps a mistyped
// option from starting thousands of threads.
constexpr int MaxParticipants = 100;

// How long a worker, or the caller at the end of a job, spins before it
// sleeps: longer than the gap between the two jobs of a step and between
// steps, short against a step.
constexpr auto SpinTime = std::chrono::microseconds(60);

// The entry word: generation << 32 | Closed | allowed << 16 | started.
constexpr std::uint64_t Closed = 1u << 31;
constexpr std::uint64_t CountMask = 0xFFFF;

std::uint32_t GenerationOf(std::uint64_t entry) { return static_cast<std::uint32_t>(entry >> 32); }
int AllowedOf(std::uint64_t entry) { return static_cast<int>((entry >> 16) & 0x7FFF); }
int StartedOf(std::uint64_t entry) { return static_cast<int>(entry & CountMask); }

// Spins until ready() or SpinTime has passed; returns ready().
template <class Ready>
bool SpinFor(const Ready& ready) {
  const auto until = std::chrono::steady_clock::now() + SpinTime;
  for (;;) {
    for (int i = 0; i < 32; ++i) {
      if (ready()) return true;
      __builtin_ia32_pause();
    }
    if (std::chrono::steady_clock::now() > until) return ready();
  }
}
}  // namespace

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

WorkerPool& WorkerPool::Shared() {
  static WorkerPool pool;
  return pool;
}

void WorkerPool::Run(int participants, const Job& job) { Spread(participants, job, Wait::ForAll); }

void WorkerPool::Offer(int participants, const Job& job) {
  Spread(participants, job, Wait::ForThoseStarted);
}

void WorkerPool::Spread(int participants, const Job& job, Wait wait) {
  std::lock_guard turn(runMutex_);
  const int wanted = std::clamp(participants, 1, MaxParticipants) - 1;
  // Should the system refuse a new thread, the job runs on those there are.
  const int helpers = std::min(wanted, EnsureWorkers(wanted));
  if (helpers == 0) {
    job(0);
    return;
  }
  PinWorkers();
  job_ = &job;
  finished_.store(0);
  {
    // Under the mutex, so that a worker about to sleep sees the new job.
    std::lock_guard lock(mutex_);
    const std::uint32_t generation = GenerationOf(entry_.load()) + 1;
    entry_.store(static_cast<std::uint64_t>(generation) << 32 |
                 static_cast<std::uint64_t>(helpers) << 16);
  }
  wake_.notify_all();
  job(0);
  const int started = wait == Wait::ForAll ? helpers : StartedOf(entry_.fetch_or(Closed));
  AwaitFinished(started);
  job_ = nullptr;
}

void WorkerPool::AwaitFinished(int count) {
  const auto done = [&] { return finished_.load() == count; };
  if (SpinFor(done)) return;
  std::unique_lock lock(mutex_);
  callerAsleep_ = true;
  done_.wait(lock, done);
  callerAsleep_ = false;
}

int WorkerPool::EnsureWorkers(int count) {
  std::lock_guard lock(mutex_);
  while (static_cast<int>(workers_.size()) < count) {
    const int participant = static_cast<int>(workers_.size()) + 1;
    try {
      workers_.emplace_back(&WorkerPool::WorkerLoop, this, participant, GenerationOf(entry_.load()));
    } catch (const std::system_error&) {
      break;
    }
    pinnedBesideCpu_ = -1;  // the new worker is not pinned yet
  }
  return static_cast<int>(workers_.size());
}

// Each worker to one of the cores this process may use other than the one
// the caller is on, in turn. Only when the caller has moved: the scheduler
// keeps it where it is while its workers stay off its core. Where pinning
// is refused (a restricted set of cores) the workers go where the system
// puts them, as without it.
void WorkerPool::PinWorkers() {
  const int cpu = sched_getcpu();
  if (cpu < 0 || cpu == pinnedBesideCpu_) return;
  pinnedBesideCpu_ = cpu;
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  std::vector<int> others;
  for (int c = 0; c < CPU_SETSIZE; ++c) {
    if (c != cpu && CPU_ISSET(c, &allowed)) others.push_back(c);
  }
  if (others.empty()) return;
  for (std::size_t w = 0; w < workers_.size(); ++w) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(others[w % others.size()], &one);
    pthread_setaffinity_np(workers_[w].native_handle(), sizeof one, &one);
  }
}

bool WorkerPool::AwaitGeneration(std::uint32_t seen, std::uint64_t& entry) {
  const auto ready = [&] {
    entry = entry_.load();
    return stopping_.load() || GenerationOf(entry) != seen;
  };
  if (!SpinFor(ready)) {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, ready);
  }
  return !stopping_.load();
}

// Takes part in job `generation` unless it is closed, over, or has no place
// for this participant.
bool WorkerPool::Enter(int participant, std::uint32_t generation) {
  std::uint64_t entry = entry_.load();
  while (GenerationOf(entry) == generation && (entry & Closed) == 0 &&
         participant <= AllowedOf(entry)) {
    if (entry_.compare_exchange_weak(entry, entry + 1)) return true;
  }
  return false;
}

void WorkerPool::Finish() {
  finished_.fetch_add(1);
  if (callerAsleep_.load()) {
    std::lock_guard lock(mutex_);
    done_.notify_one();
  }
}

void WorkerPool::WorkerLoop(int participant, std::uint32_t seenGeneration) {
  std::uint64_t entry = 0;
  while (AwaitGeneration(seenGeneration, entry)) {
    seenGeneration = GenerationOf(entry);
    if (!Enter(participant, seenGeneration)) continue;
    (*job_)(participant);  // stays valid: the caller waits for those started
    Finish();
  }
  xmath::ReleaseThreadCaches();
}

namespace {
// The cores the calling thread may run on: its CPU affinity, inherited from
// the process, which a cpuset (a Slurm allocation, taskset) narrows; every
// core where the affinity cannot be read (more cores than a cpu_set_t holds).
int AllowedCores() {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return CPU_COUNT(&allowed);
  return static_cast<int>(std::thread::hardware_concurrency());
}
}  // namespace

int StepThreadCount(int requested) {
  if (requested > 0) return std::min(requested, MaxParticipants);
  return std::clamp(AllowedCores(), 1, MaxParticipants);
}

}  // namespace kelvora
