// What the readers of the yearless logs (Binkley, OPUS) share: lines that
// give a day and a month but no year, dated by the clock, and a session
// opened by a start line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/reporter.h"
#include "collect/activity_record.h"
#include "collect/log_key.h"
#include "collect/log_pass.h"
#include "collect/progress_line.h"
#include "collect/session_count.h"
#include "collect/yearless_date.h"
#include "config/settings.h"
#include "platform/clock.h"

class YearlessLogLines : public LogLineHandler {
 protected:
  // `now` dates the lines, and lines after it are skipped.
  YearlessLogLines(const Settings& settings, ActivityRecord& record, Reporter& reporter, const platform::Moment& now);
  ~YearlessLogLines() = default;

  // The head of a line: its time ('hh:mm:ss' at 10 to 17) and its keys.
  struct Head {
    std::string_view time;
    LogKey key;
  };

  // Dates `line`, gives a new store its first date from it (the first line
  // of the log, whatever it holds), and tells whether the line is to be
  // handled: not empty, not before the store's resume point and not after
  // the present moment.
  [[nodiscard]] bool admit(std::string_view line, ProgressLine& progress, Head& head);
  // The same for the last line of a run passed over unread, which gives no
  // first date: a run is only passed over once the store has one.
  [[nodiscard]] bool admitLastOfRun(std::string_view line, Head& head);

  // Every start line, read or not, for `saveQuietState`.
  void noteStart(const Head& start) {
    if (anyStart_) earlierStarts_.note(lastStart_);
    lastStart_ = start.key;
    anyStart_ = true;
  }
  void openSession(const Head& start) {
    startTime_.set(start.time);
    startKey_ = start.key;
    inSession_ = true;
  }
  // Counts the open session, ended by the line `end` and counted on the line
  // `counting`, and closes it.
  void closeOpenSession(std::string_view endTime, LogKey end, LogKey counting, HourReduction reduction,
                        const std::string* traceLine, ProgressLine& progress);

  // What a reader carries to a later run: the session open, if any, and the
  // dates given. None while the store has no first date, when a line was
  // left to the next run for its time, or when a read from the start with
  // the resume point left would open another session before this place: a
  // start line at or after that point other than the open session's own.
  [[nodiscard]] std::optional<std::string> saveQuietState() const;
  [[nodiscard]] bool restoreQuietState(std::string_view bytes);

  const Settings& settings_;
  ActivityRecord& record_;
  Reporter& reporter_;
  YearlessLineDate lineDate_;
  bool inSession_ = false;

 private:
  [[nodiscard]] bool inWindow(std::string_view line, Head& head);

  PresentMoment present_;
  TimeText startTime_;
  LogKey startKey_;
  // The resume point the pass began with, taken at its first line: the
  // store is loaded by then.
  LogKey storedPoint_;
  bool begun_ = false;
  bool leftForLater_ = false;  // a line not over at the present moment was skipped
  LatestStart earlierStarts_;  // of the start lines before the last
  LogKey lastStart_;
  bool anyStart_ = false;
};
