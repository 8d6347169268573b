/*
 * Turns the start and end time of a paired session into minutes on the hour counters and moves the
 * record's resume point past it. `closeSession` ties the steps together: it drops a session that
 * an earlier run counted, lets `countSession` change the table, and only then has `sessionReport`
 * read that table, so the report shows the new totals.
 */
#include "collect/session_count.h"

#include <vector>

#include "base/text.h"

namespace {

std::uint16_t reduced(std::uint16_t hour, HourReduction reduction) {
  if (hour < 24) return hour;
  return reduction == HourReduction::Subtract24 ? static_cast<std::uint16_t>(hour - 24) : std::uint16_t{0};
}

}  // namespace

SessionCount countSession(HourTable& hours, std::string_view startTime, std::string_view endTime,
                          HourReduction reduction) {
  SessionCount count;
  // The hours are unsigned: a field that reads as a negative number is a
  // very large hour, and is reduced like any other hour past 23.
  count.startHour = static_cast<std::uint16_t>(readNumber(piece(startTime, 1, 2)));
  count.endHour = static_cast<std::uint16_t>(readNumber(piece(endTime, 1, 2)));
  count.endMinutes = static_cast<std::int16_t>(readNumber(piece(endTime, 4, 2)));
  // With both hours the same, the start hour takes the whole session. They are compared before the
  // reduction, so 00 and 24 still differ here; both then become 0 and the two shares meet in one
  // counter.
  if (count.startHour == count.endHour) count.endMinutes = 0;
  count.startHour = reduced(count.startHour, reduction);
  count.endHour = reduced(count.endHour, reduction);
  count.minutes = sessionMinutes(startTime, endTime);
  count.counted = count.startHour < 24 && count.endHour < 24;
  if (count.counted) {
    addMinutes(hours[count.startHour], count.minutes - count.endMinutes);
    addMinutes(hours[count.endHour], count.endMinutes);
  }
  return count;
}

// Both hours must be below 24, as they index `hours` directly; `closeSession` sees to that by
// asking `counted` first.
std::string sessionReport(std::string_view dateText, const SessionCount& count, const HourTable& hours) {
  std::string text = "Date: ";
  text += dateText;
  text += " " + std::to_string(count.startHour) + "h " + std::to_string(count.minutes - count.endMinutes) + " min";
  if (count.endMinutes != 0) {
    text += ", " + std::to_string(count.endHour) + "h " + std::to_string(count.endMinutes) + " min";
  }
  text += " ==  hrs(" + std::to_string(count.startHour) + "h): " + std::to_string(hours[count.startHour]) + " min";
  if (count.startHour != count.endHour) {
    text += ",  hrs(" + std::to_string(count.endHour) + "h): " + std::to_string(hours[count.endHour]) + " min";
  }
  return text;
}

void closeSession(ActivityRecord& record, LogKey storedPoint, const SessionLines& session, HourReduction reduction,
                  std::string_view dateText, const std::string* traceLine, ProgressLine* progress) {
  // Leaving here also keeps the resume point where it is.
  if (countedBefore(storedPoint, session.start, session.counting)) return;
  SessionCount count = countSession(record.hourMinutes, session.startTime, session.endTime, reduction);
  // A session that added nothing has no counters to report.
  if (progress != nullptr && progress->debug() && count.counted) {
    std::vector<std::string> lines;
    if (traceLine != nullptr) lines.push_back(*traceLine);
    lines.push_back(sessionReport(dateText, count, record.hourMinutes));
    progress->trace(lines);
  }
  // Reached also when nothing was added, so a session with corrupt hours is passed as well.
  // Neither call moves the point back, so the later key wins whatever their order.
  moveResumePoint(record, session.end);
  moveResumePoint(record, session.counting);
}
