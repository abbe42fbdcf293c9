#pragma once
// A small pool of worker threads, started on first use and kept for the life
// of the program, that runs one job at a time on several threads at once.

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

 private:
  // Starts workers up to `count`; returns how many there are.
  int EnsureWorkers(int count);
  void WorkerLoop(int participant, std::uint64_t seenGeneration);

  std::mutex runMutex_;  // one job at a time

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::uint64_t generation_ = 0;
  const Job* job_ = nullptr;
  int helpers_ = 0;  // workers taking part in the current job
  int pending_ = 0;  // of those, the ones not finished yet
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

// Threads for a step: `requested`, or one per core when it is 0 or less.
int StepThreadCount(int requested);

}  // namespace kelvora
