#include "collect/binkley_log.h"

#include <new>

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
  startsAndEnds_.takeWith(this);
}

// A line that is neither a start nor an end leaves everything as it was. In
// debug mode other end-marked lines are traced, and the first line of a new
// store sets its first date: then every line is read.
const LineFilter* BinkleyLogLines::filter() const {
  if (!filterComplete_ || debug_ || record_.firstDate.empty()) return nullptr;
  return &startsAndEnds_;
}

const LineFilter* BinkleyLogLines::widestFilter() const {
  return filterComplete_ && !debug_ ? &startsAndEnds_ : nullptr;
}

void BinkleyLogLines::read(std::string_view text, Reading& out) const {
  const std::string_view dayMonth = column(text, kYearlessDayMonthAt, sizeof out.dayMonth);
  const std::string_view time = column(text, kYearlessTimeAt, kTimeLength);
  dayMonth.copy(out.dayMonth, dayMonth.size());
  time.copy(out.time, time.size());
  out.dayMonthLength = static_cast<std::uint8_t>(dayMonth.size());
  out.timeLength = static_cast<std::uint8_t>(time.size());
  out.empty = text.empty();
  out.starts = !text.empty() && text[kYearlessMarkerAt] == settings_.logs.binkStart &&
               upperTextAt(text, kYearlessTextAt, settings_.logs.binkStartText);
  out.ends = !text.empty() && text[kYearlessMarkerAt] == settings_.logs.binkEnd &&
             upperTextAt(text, kYearlessTextAt, settings_.logs.binkEndText);
}

void BinkleyLogLines::preRead(std::string_view line, PreRead& out) const { read(line, *new (out.bytes) Reading); }

void BinkleyLogLines::line(std::string_view text, ProgressLine& progress) {
  Reading reading;
  read(text, reading);
  // A line later in the year than today was written last year: dated in
  // this year it would pass the resume test again and be counted twice.
  Head head;
  const bool admitted = admit(text, progress, head);
  apply(reading, admitted, head, text, &progress);
}

LineTaker::Taken BinkleyLogLines::take(std::string_view text, const Offer& where) {
  if (filter() == nullptr) return {};
  Reading reading;
  if (where.preRead != nullptr) {
    reading = *std::launder(reinterpret_cast<const Reading*>(where.preRead->bytes));
  } else {
    read(text, reading);
  }
  Head head;
  const bool admitted = admitTaken(reading.dayMonthText(), reading.timeText(), reading.empty, head);
  apply(reading, admitted, head, {}, nullptr);
  return {true, &startsAndEnds_};
}

void BinkleyLogLines::apply(const Reading& line, bool admitted, const Head& head, std::string_view text,
                            ProgressLine* progress) {
  // A start not admitted is a place a later run may start from all the same.
  if (!admitted) {
    if (line.starts) noteStart(head);
    return;
  }
  if (line.starts) {
    noteStart(head);
    openSession(head);
    hasEndLine_ = false;
  }
  if (debug_ && inSession_ && text[kYearlessMarkerAt] == settings_.logs.binkEnd && !hasEndLine_) {
    std::string_view endWord = column(settings_.logs.binkEndText, 0, kYearlessEndWordLength);
    if (column(text, kYearlessTextAt, kYearlessEndWordLength).size() == endWord.size() &&
        upperTextAt(text, kYearlessTextAt, endWord)) {
      endLine_.assign(text);
      hasEndLine_ = true;
    }
  }
  if (!inSession_ || !line.ends) return;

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
