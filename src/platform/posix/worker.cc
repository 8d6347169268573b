/*
 * Runs one job at a time on a second thread, started by the first run and kept for later ones. A
 * job is handed over under the mutex, called with the mutex released, and marked done for the
 * waiter. There is a single job slot, so each run must be followed by a wait before the next run.
 */
#include "platform/worker.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform {

unsigned processors() {
  const unsigned count = std::thread::hardware_concurrency();
  return count == 0 ? 1 : count;
}

struct Worker::Thread {
  std::mutex mutex;
  std::condition_variable changed;
  Job job = nullptr;  // the job to run; none while the thread waits for one
  void* context = nullptr;
  bool done = false;
  bool quit = false;
  std::thread thread;

  void loop() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      changed.wait(lock, [this] { return job != nullptr || quit; });
      // Tests the job, not quit, so a job already handed over is run before the thread ends.
      if (job == nullptr) return;
      const Job now = job;
      void* with = context;
      lock.unlock();
      now(with);
      lock.lock();
      job = nullptr;
      done = true;
      changed.notify_all();
    }
  }
};

Worker::Worker() = default;

Worker::~Worker() {
  // The last job must finish before the thread is told to quit and joined.
  wait();
  if (!thread_) return;
  {
    std::lock_guard<std::mutex> lock(thread_->mutex);
    thread_->quit = true;
  }
  thread_->changed.notify_all();
  thread_->thread.join();
}

void Worker::run(Job job, void* context) {
  if (!thread_) {
    auto made = std::make_unique<Thread>();
    try {
      made->thread = std::thread([t = made.get()] { t->loop(); });
      thread_ = std::move(made);
    } catch (const std::system_error&) {
      // No thread to be had (a process at its limit): the work is done all
      // the same, in turn.
      job(context);
      // busy_ is still false here, so a following wait returns at once.
      return;
    }
  }
  {
    std::lock_guard<std::mutex> lock(thread_->mutex);
    thread_->job = job;
    thread_->context = context;
    thread_->done = false;
  }
  thread_->changed.notify_all();
  busy_ = true;
}

void Worker::wait() {
  if (!busy_) return;
  busy_ = false;
  std::unique_lock<std::mutex> lock(thread_->mutex);
  thread_->changed.wait(lock, [this] { return thread_->done; });
}

}  // namespace platform
