#include "platform/worker_pool.h"

#include <algorithm>

namespace lr {

WorkerPool::WorkerPool(int threads) {
  threads_.reserve(static_cast<std::size_t>(std::max(threads, 0)));
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

std::future<void> WorkerPool::submit(std::function<void()> task) {
  std::packaged_task<void()> packaged(std::move(task));
  std::future<void> done = packaged.get_future();
  if (threads_.empty()) {
    packaged();
    return done;
  }
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(packaged));
  }
  wake_.notify_one();
  return done;
}

std::vector<std::future<void>> WorkerPool::submitAll(std::vector<std::function<void()>> tasks) {
  std::vector<std::future<void>> done;
  done.reserve(tasks.size());
  if (threads_.empty()) {
    for (auto& task : tasks) done.push_back(submit(std::move(task)));
    return done;
  }
  {
    std::lock_guard lock(mutex_);
    for (auto& task : tasks) {
      std::packaged_task<void()> packaged(std::move(task));
      done.push_back(packaged.get_future());
      queue_.push_back(std::move(packaged));
    }
  }
  wake_.notify_all();
  return done;
}

void WorkerPool::dropQueued() {
  std::deque<std::packaged_task<void()>> dropped;
  std::lock_guard lock(mutex_);
  dropped.swap(queue_);
}

int WorkerPool::threadsForMachine() {
  const int processors = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(processors - 1, 0, 8);
}

void WorkerPool::work() {
  for (;;) {
    std::packaged_task<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    task();
  }
}

}  // namespace lr
