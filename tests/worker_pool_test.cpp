/*
 * Checks that a worker pool runs submitted tasks, with worker threads or with none, and reports
 * each outcome through a future. The tests wait on these futures before reading what the tasks
 * wrote, so a future serves as completion signal and as the way back for exceptions. Where timing
 * matters, promises and shared futures hold a task at a known point, so no test relies on
 * sleeping.
 */
#include "platform/worker_pool.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <stdexcept>
#include <vector>

namespace lr {
namespace {

TEST(WorkerPool, RunsEveryTaskWithAnyNumberOfThreads) {
  for (int threads : {0, 1, 4}) {
    WorkerPool pool(threads);
    std::vector<int> results(100, 0);
    std::vector<std::future<void>> done;
    // Each task writes only its own element and the vector is never resized, so the writes need no
    // lock.
    for (int i = 0; i < 100; ++i) done.push_back(pool.submit([&results, i] { results[static_cast<std::size_t>(i)] = i * i; }));
    for (auto& d : done) d.get();
    for (int i = 0; i < 100; ++i) EXPECT_EQ(results[static_cast<std::size_t>(i)], i * i) << threads << " threads";
  }
}

TEST(WorkerPool, TasksHandedOverTogetherAllRun) {
  for (int threads : {0, 3}) {
    WorkerPool pool(threads);
    std::atomic<int> sum{0};
    std::vector<std::function<void()>> tasks;
    for (int i = 1; i <= 10; ++i) tasks.emplace_back([&sum, i] { sum += i; });
    for (auto& d : pool.submitAll(std::move(tasks))) d.get();
    // 1 + 2 + ... + 10 = 55, so a task lost or run twice changes the sum.
    EXPECT_EQ(sum.load(), 55) << threads << " threads";
  }
}

TEST(WorkerPool, WithoutThreadsATaskRunsInsideSubmit) {
  WorkerPool pool(0);
  bool ran = false;
  std::future<void> done = pool.submit([&ran] { ran = true; });
  EXPECT_TRUE(ran);
  // A zero timeout only polls: the future must already be ready when submit returns.
  EXPECT_EQ(done.wait_for(std::chrono::seconds(0)), std::future_status::ready);
}

TEST(WorkerPool, WhatATaskThrowsReachesTheOneWhoWaits) {
  for (int threads : {0, 2}) {
    WorkerPool pool(threads);
    std::future<void> done = pool.submit([] { throw std::runtime_error("disk"); });
    EXPECT_THROW(done.get(), std::runtime_error);
  }
}

TEST(WorkerPool, DroppedTasksNeverRunAndTheirFuturesSaySo) {
  WorkerPool pool(1);
  std::promise<void> release;
  std::shared_future<void> gate = release.get_future().share();
  std::promise<void> begun;
  std::future<void> first = pool.submit([gate, &begun] {
    begun.set_value();
    gate.wait();
  });
  // Wait until the only worker is inside the first task; otherwise dropQueued could discard that
  // task too, and the five below might not stay queued.
  begun.get_future().wait();
  std::atomic<int> ran{0};
  std::vector<std::future<void>> queued;
  for (int i = 0; i < 5; ++i) queued.push_back(pool.submit([&ran] { ++ran; }));
  pool.dropQueued();
  // Release only after the drop, or the worker could start on the queued tasks first.
  release.set_value();
  first.get();
  // A dropped task's promise is never fulfilled, so get() throws future_error instead of blocking.
  for (auto& q : queued) EXPECT_THROW(q.get(), std::future_error);
  EXPECT_EQ(ran.load(), 0);
}

TEST(WorkerPool, PoolsOneAfterAnotherBorrowTheSameThreads) {
  std::mutex mutex;
  // Kernel thread numbers, which a new thread never shares with an ended
  // one soon after (a thread identifier can be reused at once).
  std::set<long> seen;
  for (int round = 0; round < 20; ++round) {
    WorkerPool pool(3);
    std::vector<std::future<void>> done;
    for (int i = 0; i < 30; ++i)
      done.push_back(pool.submit([&] {
        // Up to three workers insert into the one set at the same time.
        std::lock_guard lock(mutex);
        seen.insert(::syscall(SYS_gettid));
      }));
    for (auto& d : done) d.get();
  }
  // Fresh threads in each of the 20 rounds could leave up to 60 numbers here; reuse keeps it to
  // three.
  EXPECT_LE(seen.size(), 3u);
  EXPECT_EQ(seen.count(::syscall(SYS_gettid)), 0u);
}

TEST(WorkerPool, PoolsSideBySideEachHaveTheirOwnThreads) {
  WorkerPool first(2);
  WorkerPool second(2);
  // Each pool's two tasks wait for each other: they finish only if each
  // pool really has two threads of its own.
  for (WorkerPool* pool : {&first, &second}) {
    std::promise<void> a, b;
    std::shared_future<void> aDone = a.get_future().share(), bDone = b.get_future().share();
    std::future<void> one = pool->submit([&a, bDone] {
      // Signal before waiting: with the two steps swapped in both tasks, neither could ever
      // finish.
      a.set_value();
      bDone.wait();
    });
    std::future<void> two = pool->submit([&b, aDone] {
      b.set_value();
      aDone.wait();
    });
    EXPECT_EQ(one.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(two.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  }
}

}  // namespace
}  // namespace lr
