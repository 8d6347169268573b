/*
 * Pairs starts with ends and merges what overlaps, judged by the order of the lines. `start` puts
 * a session at the back of `open_`; `end` takes it out and puts a period at the back of
 * `pending_`, from whose front `takeFinal` hands them out. `held_` has to change with `open_`,
 * since `find` looks no further when its bucket is zero.
 */
#include "collect/busy_periods.h"

#include <algorithm>
#include <utility>

void BusyPeriods::giveUp(std::size_t index) {
  --held_[bucketOf(open_[index].number)];
  open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(index));
}

void BusyPeriods::giveUpOld(std::int64_t seconds) {
  std::erase_if(open_, [this, seconds](const Session& s) {
    if (seconds - s.start < kGiveUpSeconds) return false;
    --held_[bucketOf(s.number)];
    return true;
  });
  earliestStart_ = seconds;
  for (const Session& s : open_) earliestStart_ = std::min(earliestStart_, s.start);
}

void BusyPeriods::start(std::uint64_t number, LogStamp at) {
  ++lines_;
  const std::size_t same = find(number);
  // Giving up the old one first keeps numbers unique in `open_`, on which `find` relies.
  if (same != open_.size()) giveUp(same);
  if (open_.size() == kMaxOpen) giveUp(0);
  if (open_.empty() || at.seconds < earliestStart_) earliestStart_ = at.seconds;
  open_.push_back({number, at.seconds, lines_});
  ++held_[bucketOf(number)];
}

bool BusyPeriods::end(std::uint64_t number, LogStamp at, std::string_view endText, std::string_view endDateText) {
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
    if (endTexts_) pendingTexts_.pop_back();
  }
  pending_.push_back({from, at, lines_});
  if (endTexts_) pendingTexts_.push_back({std::string(endText), std::string(endDateText)});
  if (pending_.size() - firstPending_ > kMaxPending && !open_.empty()) giveUp(0);
  return true;
}

bool BusyPeriods::takeFinal(BusyPeriod& out) {
  // Only a session open from before a period's last end can join it.
  if (!anyFinal()) return false;
  const Held& held = pending_[firstPending_];
  out.from = held.from;
  out.end = held.end;
  out.endLine = held.endLine;
  if (endTexts_) {
    out.endText = std::move(pendingTexts_[firstPending_].line);
    out.endDateText = std::move(pendingTexts_[firstPending_].date);
  }
  ++firstPending_;
  if (firstPending_ == pending_.size()) {
    pending_.clear();
    pendingTexts_.clear();
    firstPending_ = 0;
  } else if (firstPending_ > kMaxPending) {
    // Those taken are let go of once they are many.
    const auto taken = static_cast<std::ptrdiff_t>(firstPending_);
    // Erasing from the front moves all that remain, so it waits until more than `kMaxPending` are
    // taken.
    pending_.erase(pending_.begin(), pending_.begin() + taken);
    if (endTexts_) pendingTexts_.erase(pendingTexts_.begin(), pendingTexts_.begin() + taken);
    firstPending_ = 0;
  }
  return true;
}
