#include "platform/worker_pool.h"

#include <algorithm>
#include <chrono>
#include <memory>

namespace lr {

namespace {

// Threads outlive the pools that borrow them. Starting a thread and ending it
// cost more than many of the tasks they run: a fresh stack and heap arena to
// fault in, and on exit a stack handed back with a flush of every processor's
// address cache. A pool's threads are taken from those parked here, and
// park again when the pool ends.
class ThreadReservoir {
 public:
  // Never destroyed: parked threads end with the process, and one still
  // lent to a pool when the process exits must not find its reservoir gone.
  static ThreadReservoir& instance() {
    static ThreadReservoir* reservoir = new ThreadReservoir;
    return *reservoir;
  }

  // Runs the job on a parked thread, or on a new one when none is parked;
  // then, once the thread is parked again, `then`. A pool that learns from
  // `then` that its threads are done finds them parked for the next pool.
  void run(std::function<void()> job, std::function<void()> then) {
    std::lock_guard lock(mutex_);
    Parked* parked = nullptr;
    if (idle_.empty()) {
      threads_.push_back(std::make_unique<Parked>());
      parked = threads_.back().get();
      // Detached: it serves until the process ends.
      std::thread([this, parked] { serve(*parked); }).detach();
    } else {
      parked = idle_.back();
      idle_.pop_back();
    }
    parked->job = std::move(job);
    parked->then = std::move(then);
    parked->wake.notify_one();
  }

 private:
  struct Parked {
    std::condition_variable wake;
    std::function<void()> job;
    std::function<void()> then;
  };

  void serve(Parked& parked) {
    std::unique_lock lock(mutex_);
    for (;;) {
      parked.wake.wait(lock, [&] { return static_cast<bool>(parked.job); });
      std::function<void()> job = std::move(parked.job);
      std::function<void()> then = std::move(parked.then);
      parked.job = nullptr;
      parked.then = nullptr;
      lock.unlock();
      job();
      job = nullptr;
      lock.lock();
      idle_.push_back(&parked);
      lock.unlock();
      then();
      then = nullptr;
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::vector<std::unique_ptr<Parked>> threads_;
  std::vector<Parked*> idle_;
};

}  // namespace

WorkerPool::WorkerPool(int threads) : threads_(std::max(threads, 0)), working_(threads_) {
  for (int i = 0; i < threads_; ++i) {
    ThreadReservoir::instance().run([this] { work(); },
                                    [this] {
                                      std::lock_guard lock(mutex_);
                                      if (--working_ == 0) ended_.notify_all();
                                    });
  }
}

WorkerPool::~WorkerPool() {
  std::unique_lock lock(mutex_);
  stopping_ = true;
  stopAsked_.store(true, std::memory_order_release);
  queue_.clear();
  queued_.store(0, std::memory_order_release);
  wake_.notify_all();
  ended_.wait(lock, [this] { return working_ == 0; });
}

std::future<void> WorkerPool::submit(std::function<void()> task) {
  std::packaged_task<void()> packaged(std::move(task));
  std::future<void> done = packaged.get_future();
  if (threads_ == 0) {
    packaged();
    return done;
  }
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(packaged));
    queued_.store(queue_.size(), std::memory_order_release);
  }
  wake_.notify_one();
  return done;
}

std::vector<std::future<void>> WorkerPool::submitAll(std::vector<std::function<void()>> tasks) {
  std::vector<std::future<void>> done;
  done.reserve(tasks.size());
  if (threads_ == 0) {
    for (auto& task : tasks) done.push_back(submit(std::move(task)));
    return done;
  }
  std::vector<std::packaged_task<void()>> packaged;
  packaged.reserve(tasks.size());
  for (auto& task : tasks) {
    packaged.emplace_back(std::move(task));
    done.push_back(packaged.back().get_future());
  }
  {
    std::lock_guard lock(mutex_);
    for (auto& task : packaged) queue_.push_back(std::move(task));
    queued_.store(queue_.size(), std::memory_order_release);
  }
  wake_.notify_all();
  return done;
}

void WorkerPool::dropQueued() {
  std::deque<std::packaged_task<void()>> dropped;
  std::lock_guard lock(mutex_);
  dropped.swap(queue_);
  queued_.store(0, std::memory_order_release);
}

int WorkerPool::threadsForMachine() {
  const int processors = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(processors - 1, 0, 8);
}

namespace {

void pauseProcessor() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

// A thread that runs out of tasks watches the queue a little while before
// it sleeps. Work is handed out in bursts a fraction of a millisecond apart,
// and waking a sleeping thread costs the handing thread a system call and
// the sleeper the time to be scheduled again, longer than such a gap on a
// virtual machine.
void WorkerPool::awaitTask() {
  constexpr auto kWatch = std::chrono::microseconds(200);
  const auto until = std::chrono::steady_clock::now() + kWatch;
  while (queued_.load(std::memory_order_acquire) == 0 && !stopAsked_.load(std::memory_order_acquire)) {
    for (int i = 0; i < 64; ++i) pauseProcessor();
    if (std::chrono::steady_clock::now() >= until) return;
  }
}

void WorkerPool::work() {
  for (;;) {
    awaitTask();
    std::packaged_task<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      task = std::move(queue_.front());
      queue_.pop_front();
      queued_.store(queue_.size(), std::memory_order_release);
    }
    task();
  }
}

}  // namespace lr
