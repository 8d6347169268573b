// The OPUS log: BBS sessions since the last run into TIMELOG.OPS.
#pragma once

#include <string>
#include <string_view>

#include "collect/activity_record.h"
#include "collect/log_pass.h"
#include "collect/session_count.h"
#include "collect/yearless_date.h"
#include "config/settings.h"
#include "platform/clock.h"
#include "platform/console.h"

void readOpusLog(const Settings& settings, platform::Console& console);

// What the lines of an OPUS log mean: a session runs from a start line
// through the end lines that follow it and is counted on the first other line
// after them, so a call whose end lines are the last lines of the log waits
// for the next run. `today` dates the lines, which carry no year.
class OpusLogLines final : public LogLineHandler {
 public:
  OpusLogLines(const Settings& settings, ActivityRecord& record, platform::Console& console, platform::Date today);
  void line(std::string_view text, ProgressLine& progress) override;
  const LineFilter* filter() const override;
  const LineRun* run() const override;
  bool lastOfRun(std::string_view text) override;

 private:
  const Settings& settings_;
  ActivityRecord& record_;
  platform::Console& console_;
  YearlessLineDate lineDate_;
  bool inSession_ = false;
  TimeText startTime_;
  TimeText endTime_;       // the session's latest end line
  std::string traceText_;  // debug mode: "?", "??" or the session's second end line
  LineFilter starts_;          // what matters outside a session
  LineFilter startsAndEnds_;   // and in one that has not ended yet
  bool filtersComplete_ = false;
  LineRun endLines_;  // lines that are certainly end lines and no start lines
  bool runUsable_ = false;
};
