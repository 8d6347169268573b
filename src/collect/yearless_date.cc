#include "collect/yearless_date.h"

#include "base/text.h"
#include "collect/log_date.h"
#include "collect/mailer_store.h"
#include "collect/session_count.h"

std::string yearlessDateText(std::string_view dayMonth, platform::Date today) {
  const int day = readNumber(piece(dayMonth, 1, 2));
  const int month = monthNumber(piece(dayMonth, 4, 3));
  int year = today.year;
  if (month > today.month || (month == today.month && day > today.day)) --year;
  const std::string yearText = std::to_string(year);
  return std::string(dayMonth) + std::string(piece(yearText, 3, 2));
}

void YearlessLineDate::redate(std::string_view dayMonth) {
  text_ = yearlessDateText(dayMonth, today_);
  key_ = dateKeyOf(text_);
  dayMonth_.assign(dayMonth);
  dated_ = true;
}

bool admitYearlessLine(std::string_view line, YearlessLineDate& lineDate, ActivityRecord& record,
                       const Settings& settings, platform::Console& console, ProgressLine& progress,
                       YearlessLineHead& head) {
  lineDate.of(line);
  if (record.firstDate.empty()) {
    progress.sync();
    applyFirstDate(record, lineDate.text(), settings, console);
  }
  head.lineTime = piece(line, 10, 8);
  head.date = lineDate.key();
  head.time = timeKeyOf(head.lineTime);
  return !beforeResumePoint(record, head.date, head.time) && !line.empty();
}
