#include "core/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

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

TEST(StepThreadCount, ZeroMeansOnePerCore) {
  const unsigned cores = std::thread::hardware_concurrency();
  EXPECT_EQ(StepThreadCount(0), cores == 0 ? 1 : static_cast<int>(cores));
  EXPECT_EQ(StepThreadCount(1), 1);
  EXPECT_EQ(StepThreadCount(3), 3);
}

}  // namespace
}  // namespace kelvora
