#include "collect/binkley_log.h"

#include "base/text.h"
#include "collect/activity_store.h"
#include "collect/line_layout.h"
#include "collect/log_date.h"

namespace {

const std::string kNoEndLine = "?";

}  // namespace

BinkleyLogLines::BinkleyLogLines(const Settings& settings, ActivityRecord& record, Reporter& reporter,
                                 const platform::Moment& now)
    : YearlessLogLines(settings, record, reporter, now) {
  LineFilter::Pattern start;
  start.exact(kYearlessMarkerAt, settings.logs.binkStart).text(kYearlessTextAt, settings.logs.binkStartText);
  LineFilter::Pattern end;
  end.exact(kYearlessMarkerAt, settings.logs.binkEnd).text(kYearlessTextAt, settings.logs.binkEndText);
  filterComplete_ = startsAndEnds_.add(start) && startsAndEnds_.add(end);
}

// A line that is neither a start nor an end leaves everything as it was. In
// debug mode other end-marked lines are traced, and the first line of a new
// store sets its first date: then every line is read.
const LineFilter* BinkleyLogLines::filter() const {
  if (!filterComplete_ || debug_ || record_.firstDate.empty()) return nullptr;
  return &startsAndEnds_;
}

void BinkleyLogLines::line(std::string_view text, ProgressLine& progress) {
  // A line later in the year than today was written last year: dated in
  // this year it would pass the resume test again and be counted twice.
  Head head;
  const auto starts = [&] {
    return !text.empty() && text[kYearlessMarkerAt] == settings_.logs.binkStart &&
           upperTextAt(text, kYearlessTextAt, settings_.logs.binkStartText);
  };
  if (!admit(text, progress, head)) {
    if (starts()) noteStart(head);
    return;
  }

  const char marker = text[kYearlessMarkerAt];
  if (starts()) {
    noteStart(head);
    openSession(head);
    hasEndLine_ = false;
  }
  if (debug_ && inSession_ && marker == settings_.logs.binkEnd && !hasEndLine_) {
    std::string_view endWord = column(settings_.logs.binkEndText, 0, kYearlessEndWordLength);
    if (column(text, kYearlessTextAt, kYearlessEndWordLength).size() == endWord.size() &&
        upperTextAt(text, kYearlessTextAt, endWord)) {
      endLine_.assign(text);
      hasEndLine_ = true;
    }
  }
  bool ends = marker == settings_.logs.binkEnd && upperTextAt(text, kYearlessTextAt, settings_.logs.binkEndText);
  if (!inSession_ || !ends) return;

  // The end line is the line the session is counted on.
  closeOpenSession(head.time, head.key, head.key, HourReduction::Subtract24, hasEndLine_ ? &endLine_ : &kNoEndLine,
                   progress);
  hasEndLine_ = false;
}

LogReading readBinkleyLog(const Settings& settings, ActivityRecord& record, Reporter& reporter,
                          const platform::Moment& now) {
  BinkleyLogLines lines(settings, record, reporter, now);
  return passOverMailerLog("Reading Binkley Logfile.", settings, record, reporter, lines);
}
