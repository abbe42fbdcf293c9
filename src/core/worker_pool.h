#pragma once
// A small pool of worker threads, started on first use and kept for the life
// of the program, that runs one job at a time on several threads at once.
//
// The step hands the pool two short jobs per step, so what counts is how
// quickly the workers join: a worker spins a little before it sleeps, and is
// pinned to a core other than the caller's where the machine has one, since
// a woken worker placed on the caller's core runs only when the caller
// waits, and then nothing runs together.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kelvora {

class WorkerPool {
 public:
  // The job gets the participant's number, 0 for the calling thread and
  // 1 .. participants - 1 for the workers. It must not throw.
  using Job = std::function<void(int participant)>;

  WorkerPool() = default;
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // The pool shared by the whole program.
  static WorkerPool& Shared();

  // Runs job on `participants` threads, the caller among them, and returns
  // once every one of them has finished. Calls from several threads take
  // turns.
  void Run(int participants, const Job& job);

  // Runs job on the caller and on those of the other participants that
  // start it before the caller's own call has returned; returns once all
  // that started have finished. For jobs whose participants take their
  // work from a shared list: a worker that would find the list empty is
  // not waited for. Each participant runs the job at most once.
  void Offer(int participants, const Job& job);

 private:
  enum class Wait { ForAll, ForThoseStarted };
  void Spread(int participants, const Job& job, Wait wait);
  // Starts workers up to `count`; returns how many there are.
  int EnsureWorkers(int count);
  void PinWorkers();
  void WorkerLoop(int participant, std::uint32_t seenGeneration);
  // The generation after `seen`, or false once the pool is stopping.
  bool AwaitGeneration(std::uint32_t seen, std::uint64_t& entry);
  bool Enter(int participant, std::uint32_t generation);
  void Finish();
  void AwaitFinished(int count);

  std::mutex runMutex_;  // one job at a time

  // Generation of the current job (high 32 bits), whether it is closed to
  // late workers, how many workers may take part and how many have started.
  std::atomic<std::uint64_t> entry_{0};
  std::atomic<int> finished_{0};
  std::atomic<bool> callerAsleep_{false};
  std::atomic<bool> stopping_{false};
  const Job* job_ = nullptr;

  std::mutex mutex_;  // for sleeping only
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<std::thread> workers_;
  int pinnedBesideCpu_ = -1;  // the caller's core the workers avoid
};

}  // namespace kelvora
