// When the mailer was busy: binkd's sessions, paired by their process
// number, merged into periods in which at least one session was open.
//
// Several sessions run at once, so minutes are counted per period, never
// per session: overlapping sessions never count twice. Only sessions that
// ended make periods. A session given up (binkd lost it: its child was
// killed, its number began another session) counts nothing and holds
// nothing open, as if its start line were not there.
//
// The lines are taken in their order, each event line with a number in that
// order. A session that ends joins every period whose last end came after
// its start. A period is final once no session open from before its last
// end can still end and join it; the final periods are taken in order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "collect/log_date.h"

// Where a line stands: its keys, and its seconds for lengths.
struct LogStamp {
  DateKey date = 0;
  TimeKey time = 0;
  std::int64_t seconds = 0;
};

struct BusyPeriod {
  std::int64_t from = 0;      // the earliest start of its sessions, in seconds
  LogStamp end;               // its last end line
  std::uint64_t endLine = 0;  // the number of that line in the order of the lines
  std::string endText;        // that line and its date, for the debug report (else empty)
  std::string endDateText;
};

class BusyPeriods {
 public:
  // A session open this long never ends: binkd was killed, or lost it.
  static constexpr std::int64_t kGiveUpSeconds = 24 * 3600;
  // No binkd runs this many sessions at once; beyond it the oldest open
  // session is given up, so that a garbled log cannot fill the memory.
  static constexpr std::size_t kMaxOpen = 1024;
  // Periods held back by one session left open; beyond this many that
  // session is given up, which bounds the memory of a day of polls behind
  // a killed child.
  static constexpr std::size_t kMaxPending = 16384;

  // With `endTexts` each period keeps its last end line and its date, for
  // the debug report; without, `end` is given none.
  explicit BusyPeriods(bool endTexts = false) : endTexts_(endTexts) {}

  // Sessions open for 24 hours or more at `seconds` are given up. Called
  // before every other step with that step's seconds, and at the end with
  // the present moment's.
  // Most lines find no session that old: the sessions are only looked
  // through when the earliest start may be.
  void age(std::int64_t seconds) {
    if (!open_.empty() && seconds - earliestStart_ >= kGiveUpSeconds) giveUpOld(seconds);
  }
  // A session begins; one still open under the same number is given up.
  void start(std::uint64_t number, LogStamp at);
  // The session of `number` ends; an end without a start is ignored, and
  // an end dated before its start gives the session up. True when a period
  // took the end: `endText` and `endDateText` (kept only with `endTexts`)
  // are then its last end line's.
  bool end(std::uint64_t number, LogStamp at, std::string_view endText, std::string_view endDateText);
  // The first final period, taken out of the list; false when there is none.
  bool takeFinal(BusyPeriod& out);

  // Whether `takeFinal` has a period to give: asked after every step.
  bool anyFinal() const {
    return pending_.size() != firstPending_ && (open_.empty() || open_.front().line >= pending_[firstPending_].endLine);
  }
  bool isOpen(std::uint64_t number) const { return find(number) != open_.size(); }
  bool anyOpen() const { return !open_.empty(); }
  // No session open and no period held back: what a later run can take up
  // as if it had read every line before.
  bool idle() const { return open_.empty() && pending_.size() == firstPending_; }

 private:
  // A power of two in size: how many are open is asked at every step.
  struct alignas(32) Session {
    std::uint64_t number;
    std::int64_t start;  // seconds
    std::uint64_t line;  // the number of its start line
  };
  // A period held back, without the texts: made and merged for nearly
  // every end, so plain numbers only.
  struct Held {
    std::int64_t from;
    LogStamp end;
    std::uint64_t endLine;
  };
  struct EndTexts {
    std::string line;
    std::string date;
  };
  // The session that ends is mostly among the last to start: looked for
  // from the back. Numbers are never open twice, so it is the same one.
  // Inline: asked for nearly every end line.
  std::size_t find(std::uint64_t number) const {
    if (held_[bucketOf(number)] == 0) return open_.size();
    for (std::size_t i = open_.size(); i-- > 0;) {
      if (open_[i].number == number) return i;
    }
    return open_.size();
  }
  void giveUp(std::size_t index);
  void giveUpOld(std::int64_t seconds);
  // Where the numbers of the open sessions fall, a few to a bucket: a start
  // mostly finds its bucket empty and need look through none of them.
  static constexpr std::size_t kBuckets = 256;
  static std::size_t bucketOf(std::uint64_t number) { return (number * 0x9E3779B97F4A7C15u) >> 56; }

  const bool endTexts_;
  std::vector<Session> open_;                   // in the order of their start lines
  std::array<std::uint16_t, kBuckets> held_{};  // of `open_`, by `bucketOf`
  // Disjoint, in the order of their lines, from `firstPending_` on: taken
  // from the front and put at the back, mostly a few at a time.
  std::vector<Held> pending_;
  std::vector<EndTexts> pendingTexts_;  // with `endTexts`, one for each of `pending_`
  std::size_t firstPending_ = 0;
  std::uint64_t lines_ = 0;
  std::int64_t earliestStart_ = 0;  // no open session started before it
};
