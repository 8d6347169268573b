#include "platform/worker.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/threads_test.h"

namespace {

struct Job {
  std::thread::id ranOn;
  std::vector<int> done;
  int next = 0;
  static void run(void* self) {
    Job& job = *static_cast<Job*>(self);
    job.ranOn = std::this_thread::get_id();
    job.done.push_back(job.next);
  }
};

// Each job runs on the worker's own thread, one after the other; what it
// wrote is the caller's to read once waited for.
TEST(WorkerTest, JobsRunInTurnOnASecondThread) {
  if (!platform::threadsStartHere()) GTEST_SKIP() << "no threads start here";
  Job job;
  platform::Worker worker;
  worker.wait();  // none in hand: returns at once
  for (int k = 0; k < 100; ++k) {
    job.next = k;
    worker.run(&Job::run, &job);
    worker.wait();
  }
  ASSERT_EQ(job.done.size(), 100u);
  for (int k = 0; k < 100; ++k) EXPECT_EQ(job.done[static_cast<std::size_t>(k)], k);
  EXPECT_NE(job.ranOn, std::this_thread::get_id());
}

// A worker let go of with a job in hand runs it to its end first.
TEST(WorkerTest, AJobInHandRunsBeforeTheWorkerEnds) {
  if (!platform::threadsStartHere()) GTEST_SKIP() << "no threads start here";
  Job job;
  {
    platform::Worker worker;
    job.next = 7;
    worker.run(&Job::run, &job);
  }
  ASSERT_EQ(job.done.size(), 1u);
  EXPECT_EQ(job.done[0], 7);
}

}  // namespace
