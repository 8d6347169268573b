// The OPUS log: BBS sessions since the last run into TIMELOG.OPS.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/reporter.h"
#include "collect/activity_record.h"
#include "collect/log_key.h"
#include "collect/log_pass.h"
#include "collect/session_count.h"
#include "collect/yearless_log.h"
#include "config/settings.h"
#include "platform/clock.h"

// The pass of the run: TIMELOG.OPS brought up to date from the OPUS log,
// leaving `record` as it now stands (the run's time log); `now` is the run's
// present moment, which dates the lines.
[[nodiscard]] LogReading readOpusLog(const Settings& settings, ActivityRecord& record, Reporter& reporter,
                                     const platform::Moment& now);

// What the lines of an OPUS log mean: a session runs from a start line
// through the end lines that follow it and is counted on the first other line
// after them, so a call whose end lines are the last lines of the log waits
// for the next run. `now` dates the lines, which carry no year.
class OpusLogLines final : public YearlessLogLines {
 public:
  OpusLogLines(const Settings& settings, ActivityRecord& record, Reporter& reporter, const platform::Moment& now);
  void line(std::string_view text, ProgressLine& progress) override;
  const LineFilter* filter() const override;
  const LineRun* run() const override;
  [[nodiscard]] bool lastOfRun(std::string_view text) override;

 private:
  TimeText endTime_;          // the session's latest end line
  LogKey endKey_;             // and its keys
  std::string traceText_;     // debug mode: "?", "??" or the session's second end line
  LineFilter starts_;         // what matters outside a session
  LineFilter startsAndEnds_;  // and in one that has not ended yet
  bool filtersComplete_ = false;
  LineRun endLines_;  // lines that are certainly end lines and no start lines
  bool runUsable_ = false;
};
