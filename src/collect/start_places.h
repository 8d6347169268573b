// Where a later pass over a log can start and come to exactly what a pass
// from the log's first line comes to: the place of the first session start
// at or after the resume point the run leaves, or the end of what was read.
//
// A pass from the start with that resume point skips every start before
// it, so it reaches that place with no session open, its reader knowing
// only the date in force and the lines counted. A pass that starts there
// with just those reads the same lines from there on. Every reader is such
// that, with no session open, only a start line changes anything but the
// date: ends of no session are dropped. So the place needs no session
// carried across runs, whatever was open where the last pass ended; the
// cost is reading again the lines from the first start not yet counted.
//
// The places are kept only while they can still be the one: a start the
// resume point has passed never can again, as the point only moves on, and
// neither can one later in the log than a start of a later or equal time.
// Past `kMaxPlaces` neighbours are made one, with the earlier place and the
// later time: a pass from an earlier place than needed reads more lines
// again, never a different count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "collect/log_key.h"

// A place in the log before a line: the byte it begins at, the progress
// counter and whether it had wrapped round, and whether the place lies in
// the log itself (not in the part rotated out of it, where no later pass
// can begin).
struct LinePlace {
  std::uint64_t position = 0;
  std::uint16_t counter = 0;
  bool wrapped = false;
  bool inLog = false;
};

// Where the line in hand begins: asked only when a start is kept.
class PlaceSource {
 public:
  [[nodiscard]] virtual LinePlace here() const = 0;

 protected:
  ~PlaceSource() = default;
};

// A place a later pass can start from, with the reader's `context` there:
// what it knows besides the lines after the place (FrontDoor's date in
// force).
struct RestartPlace {
  LinePlace place;
  std::uint64_t context = 0;
};

class StartPlaces {
 public:
  // Where the line in hand begins, told by the pass; until it is given,
  // nothing is kept.
  void follow(const PlaceSource* source) { source_ = source; }
  // What a pass starting before the lines to come needs to know.
  void setContext(std::uint64_t context) { context_ = context; }
  // A start line at `key`, the run's resume point now being `point`.
  void noteStart(LogKey key, LogKey point) {
    if (source_ == nullptr || ended_ || isEarlier(key, point)) return;
    while (first_ < places_.size() && isEarlier(places_[first_].key, point)) ++first_;
    if (first_ == places_.size()) {
      places_.clear();
      first_ = 0;
    } else if (!isEarlier(places_.back().key, key)) {
      return;
    } else if (first_ >= kMaxPlaces) {
      places_.erase(places_.begin(), places_.begin() + static_cast<std::ptrdiff_t>(first_));
      first_ = 0;
    }
    if (places_.size() - first_ >= kMaxPlaces) halve();
    // Filled in where it is kept, each part as it comes: the place as it
    // was handed back, not gathered into a whole first (which stalls on
    // reading back what was just written).
    Start& start = places_.emplace_back();
    start.key = key;
    start.restart.place = source_->here();
    start.restart.context = context_;
  }
  // The end of what the pass read whole, before a last line still being
  // written: no start after it is kept.
  void end(const LinePlace& place) {
    if (ended_) return;
    ended_ = true;
    end_ = {place, context_};
  }
  // Where a later pass can start, with the resume point the run leaves at
  // `point`; none before the end was reached, or when the place lies in the
  // rotated part.
  [[nodiscard]] std::optional<RestartPlace> restartFor(LogKey point) const {
    if (!ended_) return std::nullopt;
    for (std::size_t i = first_; i < places_.size(); ++i) {
      if (isEarlier(places_[i].key, point)) continue;
      if (!places_[i].restart.place.inLog) return std::nullopt;
      return places_[i].restart;
    }
    if (!end_.place.inLog) return std::nullopt;
    return end_;
  }

  static constexpr std::size_t kMaxPlaces = 1024;

 private:
  struct Start {
    LogKey key;
    RestartPlace restart;
  };
  // Pairs made one: the earlier place, the later key.
  void halve() {
    std::size_t kept = 0;
    for (std::size_t i = first_; i < places_.size(); i += 2) {
      Start merged = places_[i];
      if (i + 1 < places_.size()) merged.key = places_[i + 1].key;
      places_[kept++] = merged;
    }
    places_.resize(kept);
    first_ = 0;
  }

  const PlaceSource* source_ = nullptr;
  std::uint64_t context_ = 0;
  std::vector<Start> places_;  // from `first_` on, later in the log and later in time one by one
  std::size_t first_ = 0;
  bool ended_ = false;
  RestartPlace end_;
};
