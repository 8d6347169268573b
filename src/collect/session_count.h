// What every log reader does once it has paired a session's start and end:
// spread the session's minutes over the hour counters, write the debug
// report of the count, and move the resume point on past the session.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/text.h"
#include "collect/activity_record.h"
#include "collect/log_date.h"
#include "collect/log_key.h"
#include "collect/progress_line.h"

// A time text of a log line, 'hh:mm:ss', or none. Kept in place so that the
// per-line work of a reader never allocates.
class TimeText {
 public:
  void set(std::string_view text) {
    size_ = text.size() < kSize ? text.size() : kSize;
    for (std::size_t i = 0; i < size_; ++i) text_[i] = text[i];
    isSet_ = true;
  }
  void clear() { isSet_ = false; }
  bool isSet() const { return isSet_; }
  std::string_view view() const { return {text_, size_}; }

 private:
  static constexpr std::size_t kSize = 8;
  char text_[kSize] = {};
  std::size_t size_ = 0;
  bool isSet_ = false;
};

// How an hour of 24 or more (a time past midnight, or a corrupt field) is
// brought back: Binkley's reader subtracts 24 once, the others start again
// at hour 0.
enum class HourReduction { Subtract24, ToZero };

struct SessionCount {
  std::uint16_t startHour = 0;
  std::uint16_t endHour = 0;
  std::int16_t endMinutes = 0;  // what the end hour receives
  std::int16_t minutes = 0;     // the whole session, `sessionMinutes`
  bool counted = false;         // false: an hour outside the counters, nothing added
};

// The end hour receives the minutes past its full hour, the start hour all
// the rest; hours in between receive nothing. A session whose hours still lie
// outside 0 to 23 after the reduction comes from a corrupt line and adds
// nothing anywhere.
SessionCount countSession(HourTable& hours, std::string_view startTime, std::string_view endTime,
                          HourReduction reduction);

// The "Date: " line of the debug report, with the counters as they are after
// the count.
[[nodiscard]] std::string sessionReport(std::string_view dateText, const SessionCount& count, const HourTable& hours);

// A session as a reader has paired it: the times its start and end lines
// give, and the keys of its start line, of the end line the count uses and
// of the line it is counted on.
struct SessionLines {
  std::string_view startTime;
  std::string_view endTime;
  LogKey start;
  LogKey end;
  LogKey counting;
};

// The session has ended. One that starts and is counted in the second of
// `storedPoint`, the resume point the run began with, was counted by the
// run that stored it and is left alone. Any other is counted into `record`,
// reported in debug mode (after `traceLine` when there is one), and the
// resume point moves on to the later of its end line and its counting line,
// never back and never to an odd date. No `progress` for a line taken in
// during a scan: debug mode, which reports, scans nothing.
void closeSession(ActivityRecord& record, LogKey storedPoint, const SessionLines& session, HourReduction reduction,
                  std::string_view dateText, const std::string* traceLine, ProgressLine* progress);
