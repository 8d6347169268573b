// FrontDoor's log: mailer sessions since the last run into BUSYHOUR.DAT.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/reporter.h"
#include "collect/activity_record.h"
#include "collect/log_date.h"
#include "collect/log_key.h"
#include "collect/log_pass.h"
#include "collect/session_count.h"
#include "config/settings.h"
#include "platform/clock.h"

[[nodiscard]] LogReading readFrontDoorLog(const Settings& settings, ActivityRecord& record, Reporter& reporter,
                                          const platform::Moment& now);

// What the lines of a FrontDoor log mean: a date line once a day, then
// events marked by their first character. A "~" starts a session, "$" or "*"
// ends it, and the session is counted on the next line that can count it.
// Lines after `now` are skipped.
class FrontDoorLogLines final : public LogLineHandler {
 public:
  FrontDoorLogLines(const Settings& settings, ActivityRecord& record, Reporter& reporter, const platform::Moment& now);
  void line(std::string_view text, ProgressLine& progress) override;
  const LineFilter* filter() const override;
  // Outside a session only the date line in force is carried to a later run.
  [[nodiscard]] std::optional<std::string> saveState() const override;
  [[nodiscard]] bool restoreState(std::string_view bytes) override;

 private:
  void count(LogKey counting, ProgressLine& progress);

  const Settings& settings_;
  ActivityRecord& record_;
  Reporter& reporter_;
  PresentMoment present_;
  LogKey storedPoint_;  // the resume point the pass began with
  bool begun_ = false;
  std::string dateText_;  // the rest of the latest date line
  LogDay date_;           // and its date
  bool inSession_ = false;
  TimeText startTime_;
  LogKey startKey_;
  TimeText endTime_;
  LogKey endKey_;       // the end line, its time on the date then in force
  LineFilter outside_;  // what matters outside a session
  LineFilter inside_;   // and in one whose end is not yet pending
  bool filtersComplete_ = false;
  bool leftForLater_ = false;  // a line not over at the present moment was skipped
  LatestStart latestStart_;
};
