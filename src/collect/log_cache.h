// Where the last run's pass over a log ended, so that the next run can start
// there instead of at the log's first line: the logtail way.
//
// An entry is kept per BBS directory and log in the user's cache directory.
// It holds each file the pass read (its identity, size, and a hash of its
// first 4 KB and of the 4 KB before the place read to), the place in the log
// after its last whole line, the counter shown there and the reader's state
// at that place, and it is tied to what the run left: the store's record and
// the control file's bytes. The next run takes it up only when all of that
// is still so, and the reader accepts the state; anything else means a read
// from the start, as without the cache. A cache that cannot be read or
// written changes nothing but the time a run takes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "collect/activity_record.h"
#include "collect/activity_store.h"
#include "platform/cache_files.h"

// Without it (--no-cache) every pass of the run reads its log from the
// start, and no entry is written.
void useLogCache(bool use);

// Where a pass can start, or where the next one can.
struct LogStart {
  std::uint64_t position = 0;  // in the log itself, after a whole line
  std::uint16_t counter = 0;   // the progress counter there
  bool wrapped = false;        // and whether it has wrapped round before
  std::string state;           // the reader's state there
};

class LogCache {
 public:
  // Looks up the entry of `log`, read into `store`, whose `record` is as
  // just loaded. In debug mode and in a preview the cache is not used.
  LogCache(std::string_view log, const ActivityStore& store, const ActivityRecord& record, bool debug);

  // Whether the run uses the cache at all.
  bool enabled() const { return enabled_; }
  // Where the entry says the pass can start, or none.
  const std::optional<LogStart>& start() const { return start_; }

  // What the pass tells of itself: it took the start up (the rotated part
  // is then the one the entry vouched for), it opened `name` (the rotated
  // part, with its suffix, or the log), it read the rotated part to
  // `end`, and where the next pass can start.
  void resumed();
  void opened(std::string_view name, std::string_view suffix);
  void rotatedEnded(std::uint64_t end);
  void reached(LogStart point);

  // After the store is saved with `record`, at the end of a pass that read
  // its log to the end: the entry for the next run, when there is one to
  // make.
  void save(const ActivityRecord& record) const;

 private:
  struct Part {
    std::string name;
    std::string suffix;  // of a rotated part
    platform::FileIdentity identity;
    std::uint64_t head = 0;  // hashes of its first 4 KB and of the 4 KB before its end
    std::uint64_t tail = 0;
  };
  [[nodiscard]] bool lookUp(const ActivityRecord& record);

  bool enabled_ = false;
  std::string log_;
  std::string storeName_;
  std::string entryPath_;
  std::string held_;  // the entry's bytes as this run found them
  std::string key_;   // the BBS directory and the log, absolute
  std::optional<std::uint64_t> controlHash_;
  std::optional<LogStart> start_;
  std::optional<Part> vouchedRotated_;
  std::optional<Part> rotated_;
  std::optional<Part> logPart_;
  bool rotatedWhole_ = false;
  std::optional<LogStart> point_;
  bool resumed_ = false;       // the pass took `start_` up
  std::string vouchedRecord_;  // the store's record the entry was tied to
};
