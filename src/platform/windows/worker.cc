#include "platform/worker.h"

#include <windows.h>

namespace platform {

unsigned processors() {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  return info.dwNumberOfProcessors == 0 ? 1 : info.dwNumberOfProcessors;
}

// The compiler's threads for Windows stop short of std::thread: the
// system's own thread, lock and condition variable stand in.
struct Worker::Thread {
  SRWLOCK lock = SRWLOCK_INIT;
  CONDITION_VARIABLE changed = CONDITION_VARIABLE_INIT;
  Job job = nullptr;  // the job to run; none while the thread waits for one
  void* context = nullptr;
  bool done = false;
  bool quit = false;
  HANDLE handle = nullptr;

  static DWORD WINAPI start(LPVOID self) {
    static_cast<Thread*>(self)->loop();
    return 0;
  }
  void loop() {
    AcquireSRWLockExclusive(&lock);
    for (;;) {
      while (job == nullptr && !quit) SleepConditionVariableSRW(&changed, &lock, INFINITE, 0);
      if (job == nullptr) break;
      const Job now = job;
      void* with = context;
      ReleaseSRWLockExclusive(&lock);
      now(with);
      AcquireSRWLockExclusive(&lock);
      job = nullptr;
      done = true;
      WakeAllConditionVariable(&changed);
    }
    ReleaseSRWLockExclusive(&lock);
  }
};

Worker::Worker() = default;

Worker::~Worker() {
  wait();
  if (!thread_) return;
  AcquireSRWLockExclusive(&thread_->lock);
  thread_->quit = true;
  ReleaseSRWLockExclusive(&thread_->lock);
  WakeAllConditionVariable(&thread_->changed);
  WaitForSingleObject(thread_->handle, INFINITE);
  CloseHandle(thread_->handle);
}

void Worker::run(Job job, void* context) {
  if (!thread_) {
    auto made = std::make_unique<Thread>();
    made->handle = CreateThread(nullptr, 0, &Thread::start, made.get(), 0, nullptr);
    if (made->handle == nullptr) {
      // No thread to be had: the work is done all the same, in turn.
      job(context);
      return;
    }
    thread_ = std::move(made);
  }
  AcquireSRWLockExclusive(&thread_->lock);
  thread_->job = job;
  thread_->context = context;
  thread_->done = false;
  ReleaseSRWLockExclusive(&thread_->lock);
  WakeAllConditionVariable(&thread_->changed);
  busy_ = true;
}

void Worker::wait() {
  if (!busy_) return;
  busy_ = false;
  AcquireSRWLockExclusive(&thread_->lock);
  while (!thread_->done) SleepConditionVariableSRW(&thread_->changed, &thread_->lock, INFINITE, 0);
  ReleaseSRWLockExclusive(&thread_->lock);
}

}  // namespace platform
