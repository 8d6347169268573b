// When the mailer was busy: binkd's sessions, paired by their process
// number, merged into periods in which at least one session was open.
//
// Several sessions run at once, so minutes are counted per period, never
// per session: overlapping sessions never count twice. The lines are taken
// in their order: a period begins with a start while no session is open and
// ends with the end that leaves none open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "collect/log_date.h"

// Where a line stands: its keys, and its seconds for lengths.
struct LogStamp {
  DateKey date = 0;
  TimeKey time = 0;
  std::int64_t seconds = 0;
};

struct BusyPeriod {
  LogStamp begin;  // the start line that opened it
  LogStamp from;   // where its minutes begin: the earliest start of a session of it that ended
  LogStamp end;    // its last end line
};

class BusyPeriods {
 public:
  // A session open this long never ends: binkd was killed, or lost it.
  static constexpr std::int64_t kGiveUpSeconds = 24 * 3600;
  // No binkd runs this many sessions at once; beyond it the oldest open
  // session is given up, so that a garbled log cannot fill the memory.
  static constexpr std::size_t kMaxOpen = 1024;

  // Each step returns true when it closed a period that has minutes to
  // count, given in `closed`. A period whose sessions were all given up
  // closes with nothing to count.
  //
  // Sessions open for a day or more at `now` are given up. Called before
  // every other step with that step's stamp.
  bool age(const LogStamp& now, BusyPeriod& closed);
  // A session begins; one still open under the same number is given up.
  bool start(std::uint64_t number, const LogStamp& at, BusyPeriod& closed);
  // The session of `number` ends; an end without a start is ignored.
  bool end(std::uint64_t number, const LogStamp& at, BusyPeriod& closed);
  // binkd began again: every open session is given up.
  bool restart(BusyPeriod& closed);

  bool busy() const { return !open_.empty(); }
  bool isOpen(std::uint64_t number) const {
    for (const Session& session : open_) {
      if (session.number == number) return true;
    }
    return false;
  }

 private:
  struct Session {
    std::uint64_t number;
    LogStamp start;
  };
  void giveUp(std::size_t index);
  bool closeIfIdle(BusyPeriod& closed);

  std::vector<Session> open_;  // in the order of their start lines
  BusyPeriod period_;
  bool anyEnded_ = false;
};
