// Binkley's log: mailer sessions since the last run into BUSYHOUR.DAT.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/reporter.h"
#include "collect/activity_record.h"
#include "collect/log_pass.h"
#include "collect/session_count.h"
#include "collect/yearless_log.h"
#include "config/settings.h"
#include "platform/clock.h"

[[nodiscard]] LogReading readBinkleyLog(const Settings& settings, ActivityRecord& record, Reporter& reporter,
                                        const platform::Moment& now);

// What the lines of a Binkley log mean: a start line and an end line, each
// recognised by its marker and its text, make one session. `now` dates the
// lines, which carry no year.
class BinkleyLogLines final : public YearlessLogLines {
 public:
  BinkleyLogLines(const Settings& settings, ActivityRecord& record, Reporter& reporter, const platform::Moment& now);
  void line(std::string_view text, ProgressLine& progress) override;
  const LineFilter* filter() const override;

 private:
  bool hasEndLine_ = false;
  std::string endLine_;       // debug mode: the first end line of the session
  LineFilter startsAndEnds_;  // the only lines that change anything
  bool filterComplete_ = false;
};
