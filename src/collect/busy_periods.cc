#include "collect/busy_periods.h"

void BusyPeriods::giveUp(std::size_t index) { open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(index)); }

bool BusyPeriods::closeIfIdle(BusyPeriod& closed) {
  if (!open_.empty() || !anyEnded_) return false;
  anyEnded_ = false;
  closed = period_;
  return true;
}

bool BusyPeriods::age(const LogStamp& now, BusyPeriod& closed) {
  if (open_.empty()) return false;
  // The oldest session started first: the given-up ones are at the front.
  std::size_t stale = 0;
  while (stale < open_.size() && now.seconds - open_[stale].start.seconds >= kGiveUpSeconds) ++stale;
  if (stale == 0) return false;
  open_.erase(open_.begin(), open_.begin() + static_cast<std::ptrdiff_t>(stale));
  return closeIfIdle(closed);
}

bool BusyPeriods::start(std::uint64_t number, const LogStamp& at, BusyPeriod& closed) {
  bool done = false;
  for (std::size_t i = 0; i < open_.size(); ++i) {
    if (open_[i].number == number) {
      giveUp(i);
      done = closeIfIdle(closed);
      break;
    }
  }
  if (open_.size() == kMaxOpen) {
    giveUp(0);
    done = closeIfIdle(closed) || done;
  }
  // With no session open no period is either: any before has closed.
  if (open_.empty()) period_.begin = at;
  open_.push_back({number, at});
  return done;
}

bool BusyPeriods::end(std::uint64_t number, const LogStamp& at, BusyPeriod& closed) {
  for (std::size_t i = 0; i < open_.size(); ++i) {
    if (open_[i].number != number) continue;
    const LogStamp started = open_[i].start;
    giveUp(i);
    if (!anyEnded_ || started.seconds < period_.from.seconds) period_.from = started;
    anyEnded_ = true;
    period_.end = at;
    return closeIfIdle(closed);
  }
  return false;
}

bool BusyPeriods::restart(BusyPeriod& closed) {
  open_.clear();
  return closeIfIdle(closed);
}
