// FrontDoor's log: mailer sessions since the last run into BUSYHOUR.DAT.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/reporter.h"
#include "collect/activity_record.h"
#include "collect/log_date.h"
#include "collect/log_key.h"
#include "collect/log_pass.h"
#include "collect/session_count.h"
#include "collect/start_places.h"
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
  // Only the date in force is carried to a later run, as a later pass
  // starts with no session open (start_places.h).
  StartPlaces* startPlaces() override { return &places_; }
  [[nodiscard]] std::optional<std::string> saveState(std::uint64_t context) const override;
  [[nodiscard]] bool restoreState(std::string_view bytes) override;

 private:
  void count(LogKey counting, ProgressLine& progress);

  const Settings& settings_;
  ActivityRecord& record_;
  Reporter& reporter_;
  const bool debug_;  // the reporter's, asked once: the filters ask it for every line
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
  StartPlaces places_;  // their context: the date key in force
};
