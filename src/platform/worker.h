// A second thread for work that can run beside the main one: reading a log
// ahead of the reader that takes in its lines. One job at a time, handed
// over and waited for; nothing is shared but what the job's owner hands it.
#pragma once

#include <memory>

namespace platform {

// How many threads the machine runs at once: at least 1.
[[nodiscard]] unsigned processors();

class Worker {
 public:
  using Job = void (*)(void* context);

  Worker();
  ~Worker();  // waits for the job in hand, then ends the thread
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // Runs `job(context)` on the worker's thread and returns at once; the
  // job given before must have been waited for. Where no thread could be
  // made, the job runs here and now: slower, never otherwise.
  void run(Job job, void* context);
  // Returns once the job given last has run; at once when none is in hand.
  // What the job wrote is then the caller's to read.
  void wait();

 private:
  struct Thread;
  std::unique_ptr<Thread> thread_;
  bool busy_ = false;
};

}  // namespace platform
