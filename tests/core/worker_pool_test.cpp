#include "core/worker_pool.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "kelvora/model_step.h"

namespace kelvora {
namespace {

// Who ran a job: participant numbers and their threads.
struct Attendance {
  std::mutex mutex;
  std::vector<int> calls;
  std::vector<std::thread::id> threads;

  WorkerPool::Job Recorder() {
    return [this](int participant) {
      std::lock_guard lock(mutex);
      if (participant >= static_cast<int>(calls.size())) {
        calls.resize(participant + 1);
        threads.resize(participant + 1);
      }
      ++calls[participant];
      threads[participant] = std::this_thread::get_id();
    };
  }
};

class WorkerPoolRun : public ::testing::TestWithParam<int> {};

// Each participant runs the job exactly once, the caller as participant 0,
// and all of it is done when Run returns.
TEST_P(WorkerPoolRun, EveryParticipantOnceCallerFirst) {
  const int participants = GetParam();
  WorkerPool pool;
  Attendance seen;
  pool.Run(participants, seen.Recorder());
  ASSERT_EQ(static_cast<int>(seen.calls.size()), participants);
  for (int p = 0; p < participants; ++p) EXPECT_EQ(seen.calls[p], 1) << "participant " << p;
  EXPECT_EQ(seen.threads[0], std::this_thread::get_id());
  for (int p = 1; p < participants; ++p) EXPECT_NE(seen.threads[p], seen.threads[0]);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WorkerPoolRun, ::testing::Values(1, 2, 3, 5),
                         ::testing::PrintToStringParamName());

// Growing and shrinking jobs in turn: no worker may miss a job it belongs to
// or join one it does not.
TEST(WorkerPool, AlternatingSizesKeepCountsExact) {
  WorkerPool pool;
  const int sizes[] = {3, 1, 2, 4, 2, 3};
  for (int round = 0; round < 200; ++round) {
    const int participants = sizes[round % 6];
    std::atomic<int> calls{0};
    std::atomic<int> mask{0};
    pool.Run(participants, [&](int participant) {
      ++calls;
      mask |= 1 << participant;
    });
    ASSERT_EQ(calls.load(), participants) << "round " << round;
    ASSERT_EQ(mask.load(), (1 << participants) - 1) << "round " << round;
  }
}

// ---- Offer: workers join while the caller works ------------------------------

// Who started and who finished a job offered to the workers.
struct Turnout {
  std::atomic<int> started{0}, finished{0}, mask{0}, repeats{0};

  void Start(int participant) {
    ++started;
    if (mask.fetch_or(1 << participant) & (1 << participant)) ++repeats;
  }
};

class WorkerPoolOffer : public ::testing::TestWithParam<int> {};

// The caller always runs the job, the others at most once, and every one
// that started has finished when Offer returns.
TEST_P(WorkerPoolOffer, WaitsForEveryParticipantThatStarted) {
  const int participants = GetParam();
  WorkerPool pool;
  for (int round = 0; round < 300; ++round) {
    Turnout t;
    pool.Offer(participants, [&](int participant) {
      t.Start(participant);
      std::this_thread::yield();
      ++t.finished;
    });
    ASSERT_EQ(t.finished.load(), t.started.load()) << "round " << round;
    ASSERT_EQ(t.repeats.load(), 0) << "round " << round;
    ASSERT_EQ(t.mask.load() & 1, 1) << "round " << round;
    ASSERT_EQ(t.mask.load() >> participants, 0) << "round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, WorkerPoolOffer, ::testing::Values(1, 2, 3, 5),
                         ::testing::PrintToStringParamName());

// Waits until flag is set, for at most 20 s.
bool AwaitFlag(const std::atomic<bool>& flag) {
  for (int i = 0; i < 20000 && !flag.load(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return flag.load();
}

// A worker that comes while the caller is still at work takes part, on a
// thread of its own, whether it was spinning or asleep.
TEST(WorkerPoolOffer, AWorkerThatComesInTimeTakesPart) {
  WorkerPool pool;
  for (int round = 0; round < 3; ++round) {
    std::atomic<bool> helped{false};
    std::thread::id helper;
    pool.Offer(2, [&](int participant) {
      if (participant == 1) {
        helper = std::this_thread::get_id();
        helped = true;
        return;
      }
      EXPECT_TRUE(AwaitFlag(helped)) << "no worker joined in round " << round;
    });
    EXPECT_TRUE(helped.load());
    EXPECT_NE(helper, std::this_thread::get_id());
    // Long enough for the worker to stop spinning and sleep.
    std::this_thread::sleep_for(std::chrono::milliseconds(round == 1 ? 50 : 0));
  }
}

// ---- Where the workers run ---------------------------------------------------

cpu_set_t AffinityOfThisThread() {
  cpu_set_t set;
  CPU_ZERO(&set);
  EXPECT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
  return set;
}

// With a core to spare, each worker is kept to one core this process may use.
TEST(WorkerPoolPlacement, WorkersKeepToOneAllowedCore) {
  const cpu_set_t allowed = AffinityOfThisThread();
  if (CPU_COUNT(&allowed) < 2) GTEST_SKIP() << "one core only: nothing to pin to";
  WorkerPool pool;
  std::mutex mutex;
  std::vector<cpu_set_t> seen;
  pool.Run(3, [&](int participant) {
    if (participant == 0) return;
    const cpu_set_t mine = AffinityOfThisThread();
    std::lock_guard lock(mutex);
    seen.push_back(mine);
  });
  ASSERT_EQ(seen.size(), 2u);
  for (const cpu_set_t& set : seen) {
    EXPECT_EQ(CPU_COUNT(&set), 1);
    cpu_set_t both;
    CPU_AND(&both, &set, &allowed);
    EXPECT_EQ(CPU_COUNT(&both), 1);
  }
}

// A caller kept to a single core leaves its workers nowhere else to go: the
// job still runs on every participant.
TEST(WorkerPoolPlacement, ACallerOnOneCoreStillGetsItsWorkers) {
  std::vector<int> calls(3);
  std::thread caller([&] {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    ASSERT_EQ(pthread_setaffinity_np(pthread_self(), sizeof one, &one), 0);
    WorkerPool pool;
    for (int round = 0; round < 50; ++round) {
      pool.Run(3, [&](int participant) { ++calls[participant]; });
    }
  });
  caller.join();
  EXPECT_EQ(calls, (std::vector<int>{50, 50, 50}));
}

// The first `count` CPUs of `cpus`.
cpu_set_t FirstCpus(const cpu_set_t& cpus, int count) {
  cpu_set_t first;
  CPU_ZERO(&first);
  for (int c = 0; c < CPU_SETSIZE && CPU_COUNT(&first) < count; ++c) {
    if (CPU_ISSET(c, &cpus)) CPU_SET(c, &first);
  }
  return first;
}

// StepThreadCount(requested) on a thread that may run only on `cpus`.
int StepThreadCountOn(const cpu_set_t& cpus, int requested) {
  int threads = -1;
  std::thread caller([&] {
    ASSERT_EQ(pthread_setaffinity_np(pthread_self(), sizeof cpus, &cpus), 0);
    threads = StepThreadCount(requested);
  });
  caller.join();
  return threads;
}

// 0 (or less) asks for one thread per core the caller may run on: a
// restricted affinity, as under Slurm or taskset, narrows the default.
TEST(StepThreadCount, DefaultIsOnePerCoreOfTheAffinity) {
  const cpu_set_t all = AffinityOfThisThread();
  const int allowed = CPU_COUNT(&all);
  EXPECT_EQ(StepThreadCount(0), std::min(allowed, 100));
  EXPECT_EQ(StepThreadCount(-1), std::min(allowed, 100));
  for (int count = 1; count <= std::min(allowed, 3); ++count) {
    SCOPED_TRACE(count);
    const cpu_set_t some = FirstCpus(all, count);
    EXPECT_EQ(StepThreadCountOn(some, 0), count);
    EXPECT_EQ(StepThreadCountOn(some, -1), count);
  }
}

// A count asked for is taken as it is, whatever the affinity, up to 100.
TEST(StepThreadCount, ARequestIsKeptUpToTheCap) {
  const cpu_set_t all = AffinityOfThisThread();
  const cpu_set_t one = FirstCpus(all, 1);
  for (const auto& [requested, expected] :
       std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}, {100, 100}, {101, 100}, {1000, 100}}) {
    SCOPED_TRACE(requested);
    EXPECT_EQ(StepThreadCount(requested), expected);
    EXPECT_EQ(StepThreadCountOn(one, requested), expected);
  }
}

}  // namespace
}  // namespace kelvora
