#include "collect/progress_line.h"

#include "platform/clock.h"
#include "platform/process.h"

ProgressLine::ProgressLine(platform::Console& console)
    : console_(console), column_(console.column()), row_(console.row()) {}

void ProgressLine::sync() {
  if (anyShown_ && shown_ == counter_) return;
  if (!anyShown_ && counter_ == 0 && !wrapped_) return;
  console_.moveTo(column_, row_);
  std::string digits = std::to_string(counter_);
  // After a wrap the digits of 65535 stand behind shorter values, as they
  // would had every value been written.
  if (wrapped_ && digits.size() < 5) digits += std::string("65535").substr(digits.size());
  console_.write(digits);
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
  int column = console_.column();
  int row = console_.row();
  console_.moveTo(1, row + 2);
  console_.setColor(3);
  console_.writeLine();
  for (const std::string& line : lines) console_.writeLine(line);
  console_.setColor(14);
  console_.moveTo(column, row);
}

void ProgressLine::finish() {
  sync();
  console_.moveTo(column_ - 1, row_);
  console_.write(".");
  console_.writeLine();
  console_.clearToEndOfLine();
}
