#include "collect/busy_periods.h"

#include <algorithm>
#include <utility>

std::size_t BusyPeriods::find(std::uint64_t number) const {
  for (std::size_t i = 0; i < open_.size(); ++i) {
    if (open_[i].number == number) return i;
  }
  return open_.size();
}

void BusyPeriods::giveUp(std::size_t index) { open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(index)); }

void BusyPeriods::age(std::int64_t seconds) {
  // Most lines find no session that old: the sessions are only looked
  // through when the earliest start may be.
  if (open_.empty() || seconds - earliestStart_ < kGiveUpSeconds) return;
  std::erase_if(open_, [seconds](const Session& s) { return seconds - s.start >= kGiveUpSeconds; });
  earliestStart_ = seconds;
  for (const Session& s : open_) earliestStart_ = std::min(earliestStart_, s.start);
}

void BusyPeriods::start(std::uint64_t number, const LogStamp& at) {
  ++lines_;
  const std::size_t same = find(number);
  if (same != open_.size()) giveUp(same);
  if (open_.size() == kMaxOpen) giveUp(0);
  if (open_.empty() || at.seconds < earliestStart_) earliestStart_ = at.seconds;
  open_.push_back({number, at.seconds, lines_});
}

bool BusyPeriods::end(std::uint64_t number, const LogStamp& at, std::string_view endText,
                      std::string_view endDateText) {
  const std::size_t index = find(number);
  if (index == open_.size()) return false;
  ++lines_;
  const Session session = open_[index];
  giveUp(index);
  if (at.seconds < session.start) return false;
  std::int64_t from = session.start;
  // The periods that ended while this session was open are one with it.
  while (pending_.size() > firstPending_ && pending_.back().endLine > session.line) {
    from = std::min(from, pending_.back().from);
    pending_.pop_back();
  }
  // Made where it is kept: nothing to move.
  BusyPeriod& period = pending_.emplace_back();
  period.from = from;
  period.end = at;
  period.endLine = lines_;
  period.endText.assign(endText);
  period.endDateText.assign(endDateText);
  if (pending_.size() - firstPending_ > kMaxPending && !open_.empty()) giveUp(0);
  return true;
}

bool BusyPeriods::takeFinal(BusyPeriod& out) {
  // Only a session open from before a period's last end can join it.
  if (!anyFinal()) return false;
  out = std::move(pending_[firstPending_]);
  ++firstPending_;
  if (firstPending_ == pending_.size()) {
    pending_.clear();
    firstPending_ = 0;
  } else if (firstPending_ > kMaxPending) {
    // Those taken are let go of once they are many.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(firstPending_));
    firstPending_ = 0;
  }
  return true;
}
