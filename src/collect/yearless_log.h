// What the readers of the yearless logs (Binkley, OPUS) share: lines that
// give a day and a month but no year, dated by the clock, and a session
// opened by a start line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/reporter.h"
#include "collect/activity_record.h"
#include "collect/log_key.h"
#include "collect/log_pass.h"
#include "collect/progress_line.h"
#include "collect/session_count.h"
#include "collect/start_places.h"
#include "collect/yearless_date.h"
#include "config/settings.h"
#include "platform/clock.h"

class YearlessLogLines : public LogLineHandler {
 public:
  // What a reader carries to a later run: only the dates given, as a
  // later pass starts with no session open (start_places.h). None while the
  // store has no first date.
  StartPlaces* startPlaces() override { return &places_; }
  [[nodiscard]] std::optional<std::string> saveState(std::uint64_t context) const override;
  [[nodiscard]] bool restoreState(std::string_view bytes) override;

 protected:
  // `now` dates the lines, and lines after it are skipped.
  YearlessLogLines(const Settings& settings, ActivityRecord& record, Reporter& reporter, const platform::Moment& now);
  ~YearlessLogLines() = default;

  // The head of a line: its time (`kYearlessTimeAt`) and its keys.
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
  // The same for a line taken in during a scan, by its day and month and
  // its time as `column` cuts them from it: a scan too runs only once the
  // store has a first date.
  [[nodiscard]] bool admitTaken(std::string_view dayMonth, std::string_view time, bool empty, Head& head);

  // Every start line, read or not: a later run may start before it.
  void noteStart(const Head& start) { places_.noteStart(start.key, resumePointOf(record_)); }
  void openSession(const Head& start) {
    startTime_.set(start.time);
    startKey_ = start.key;
    inSession_ = true;
  }
  // Counts the open session, ended by the line `end` and counted on the line
  // `counting`, and closes it (`closeSession`).
  void closeOpenSession(std::string_view endTime, LogKey end, LogKey counting, HourReduction reduction,
                        const std::string* traceLine, ProgressLine* progress);

  const Settings& settings_;
  ActivityRecord& record_;
  Reporter& reporter_;
  const bool debug_;  // the reporter's, asked once: the filters ask it for every line
  YearlessLineDate lineDate_;
  bool inSession_ = false;

 private:
  void begin();
  [[nodiscard]] bool inWindow(std::string_view time, Head& head);

  PresentMoment present_;
  TimeText startTime_;
  LogKey startKey_;
  // The resume point the pass began with, taken at its first line: the
  // store is loaded by then.
  LogKey storedPoint_;
  bool begun_ = false;
  StartPlaces places_;
};
