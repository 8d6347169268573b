/*
 * Writes the counter of a pass to the reporter. `paced` looks at the clock after 1024 or more
 * counted lines and writes if 50 ms have passed; traces and the end call `sync` first, as the
 * latest value may still be unwritten.
 */
#include "collect/progress_line.h"

#include "platform/clock.h"
#include "platform/process.h"

ProgressLine::ProgressLine(Reporter& reporter)
    : reporter_(reporter), place_(reporter.progressPlace()), debug_(reporter.debug()) {}

void ProgressLine::sync() {
  if (anyShown_ && shown_ == counter_) return;
  if (!anyShown_ && counter_ == 0 && !wrapped_) return;
  // After 70000 lines the counter is 4464, shown as 44645.
  std::string digits = std::to_string(counter_);
  // After a wrap the digits of 65535 stand behind shorter values, as they
  // would had every value been written.
  if (wrapped_ && digits.size() < 5) digits += std::string("65535").substr(digits.size());
  reporter_.showCounter(place_, digits);
  shown_ = counter_;
  anyShown_ = true;
  lastWrite_ = platform::monotonicMs();
}

void ProgressLine::paced() {
  sinceCheck_ = 0;
  platform::checkCtrlBreak();
  if (platform::monotonicMs() - lastWrite_ >= 50) sync();
}

void ProgressLine::trace(const std::vector<std::string>& lines) {
  sync();
  reporter_.trace(lines);
}

void ProgressLine::finish() {
  sync();
  reporter_.endProgress(place_);
}
