#include "collect/binkley_log.h"

#include "collect/log_date.h"
#include "collect/mailer_store.h"
#include "shell/text.h"

namespace {

const std::string kNoEndLine = "?";

void twoDigits(char (&out)[2], int year) {
  int yy = ((year % 100) + 100) % 100;
  out[0] = static_cast<char>('0' + yy / 10);
  out[1] = static_cast<char>('0' + yy % 10);
}

}  // namespace

BinkleyLogLines::BinkleyLogLines(const Settings& settings, ActivityRecord& record, platform::Console& console,
                                 platform::Date today)
    : settings_(settings), record_(record), console_(console), todayMonthDay_(today.month * 100 + today.day) {
  twoDigits(thisYear_, today.year);
  twoDigits(lastYear_, today.year - 1);
  dateText_.reserve(16);
}

void BinkleyLogLines::line(std::string_view text, ProgressLine& progress) {
  // A line later in the year than today was written last year: dated in
  // this year it would pass the resume test again and be counted twice.
  int monthDay = monthNumber(piece(text, 6, 3)) * 100 + readNumber(piece(text, 3, 2));
  dateText_.assign(piece(text, 3, 7));
  dateText_.append(monthDay > todayMonthDay_ ? lastYear_ : thisYear_, 2);
  if (record_.firstDate.empty()) {
    progress.sync();
    applyFirstDate(record_, dateText_, settings_, console_);
  }
  std::string_view lineTime = piece(text, 10, 8);
  DateKey date = dateKeyOf(dateText_);
  TimeKey time = timeKeyOf(lineTime);
  if (beforeResumePoint(record_, date, time) || text.empty()) return;

  const char marker = text[0];
  if (marker == settings_.binkStart && upperTextAt(text, 19, settings_.binkStartText)) {
    startTime_.set(lineTime);
    inSession_ = true;
    hasEndLine_ = false;
  }
  if (settings_.debug && inSession_ && marker == settings_.binkEnd && !hasEndLine_) {
    std::string_view endWord = piece(settings_.binkEndText, 1, 4);
    if (piece(text, 19, 4).size() == endWord.size() && upperTextAt(text, 19, endWord)) {
      endLine_.assign(text);
      hasEndLine_ = true;
    }
  }
  bool ends = marker == settings_.binkEnd && upperTextAt(text, 19, settings_.binkEndText);
  if (!inSession_ || !ends) return;

  closeSession(record_, startTime_.view(), lineTime, HourReduction::Subtract24, date, time, dateText_,
               hasEndLine_ ? &endLine_ : &kNoEndLine, settings_, progress);
  inSession_ = false;
  startTime_.clear();
  hasEndLine_ = false;
}

void readBinkleyLog(Settings& settings, ActivityRecord& record, platform::Console& console) {
  BinkleyLogLines lines(settings, record, console, platform::today());
  passOverMailerLog("Reading Binkley Logfile.", settings, record, console, lines);
}
