#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

// A fixed number of threads that run the tasks handed to them, in the order
// they were handed. A pool of no threads runs each task at once, inside
// submit, so that a program has one code path whether it works in parallel
// or not. Work that must happen in order (files, the screen, totals) stays
// with the thread that hands the tasks out; tasks compute into what they own.
namespace lr {

class WorkerPool {
 public:
  explicit WorkerPool(int threads);
  // Tasks not yet begun are dropped; the running ones are waited for.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // The future is ready when the task has run, holding what it threw; a
  // dropped task's future holds std::future_error (broken promise).
  std::future<void> submit(std::function<void()> task);
  // Several tasks handed over at once, with one wake-up of the threads.
  std::vector<std::future<void>> submitAll(std::vector<std::function<void()>> tasks);
  // Drops the tasks not yet begun.
  void dropQueued();
  int threads() const { return threads_; }

  // Threads worth starting for work that keeps each of them busy: one fewer
  // than the machine's processors (the handing thread is busy too), at most
  // eight; none on a machine of one processor.
  static int threadsForMachine();

 private:
  void awaitTask();
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::packaged_task<void()>> queue_;
  // The length of the queue and the stop, for threads watching without
  // the lock.
  std::atomic<std::size_t> queued_{0};
  std::atomic<bool> stopAsked_{false};
  bool stopping_ = false;
  // The threads are borrowed from those the process keeps parked.
  int threads_;
  int working_;  // threads still inside work()
  std::condition_variable ended_;
};

}  // namespace lr
