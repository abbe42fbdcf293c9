#include "core/worker_pool.h"

#include "core/math/slow_path.h"

#include <algorithm>
#include <system_error>

namespace kelvora {

namespace {
// More threads than taons can never help; the cap also keeps a mistyped
// option from starting thousands of threads.
constexpr int MaxParticipants = 100;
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

void WorkerPool::Run(int participants, const Job& job) {
  std::lock_guard turn(runMutex_);
  const int wanted = std::clamp(participants, 1, MaxParticipants) - 1;
  // Should the system refuse a new thread, the job runs on those there are.
  const int helpers = std::min(wanted, EnsureWorkers(wanted));
  if (helpers == 0) {
    job(0);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    job_ = &job;
    helpers_ = helpers;
    pending_ = helpers;
    ++generation_;
  }
  wake_.notify_all();
  job(0);
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return pending_ == 0; });
  job_ = nullptr;
}

int WorkerPool::EnsureWorkers(int count) {
  std::lock_guard lock(mutex_);
  while (static_cast<int>(workers_.size()) < count) {
    const int participant = static_cast<int>(workers_.size()) + 1;
    try {
      workers_.emplace_back(&WorkerPool::WorkerLoop, this, participant, generation_);
    } catch (const std::system_error&) {
      break;
    }
  }
  return static_cast<int>(workers_.size());
}

void WorkerPool::WorkerLoop(int participant, std::uint64_t seenGeneration) {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || generation_ != seenGeneration; });
    if (stopping_) break;
    seenGeneration = generation_;
    if (participant > helpers_) continue;
    const Job* job = job_;
    lock.unlock();
    (*job)(participant);
    lock.lock();
    if (--pending_ == 0) done_.notify_one();
  }
  lock.unlock();
  xmath::ReleaseThreadCaches();
}

int StepThreadCount(int requested) {
  if (requested > 0) return std::min(requested, MaxParticipants);
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(std::min<unsigned>(cores, MaxParticipants));
}

}  // namespace kelvora
