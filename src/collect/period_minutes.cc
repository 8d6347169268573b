#include "collect/period_minutes.h"

#include "collect/activity_record.h"

PeriodMinutes spreadPeriod(HourTable& hours, std::int64_t start, std::int64_t end) {
  PeriodMinutes count;
  const std::int64_t elapsed = end - start;
  count.total = static_cast<int>(elapsed / 60 + 1);
  const std::int64_t firstHour = start / 3600;
  const std::int64_t lastHour = end / 3600;
  count.startHour = static_cast<int>(firstHour % 24);
  count.endHour = static_cast<int>(lastHour % 24);
  if (firstHour == lastHour) {
    count.added[count.startHour] = static_cast<std::uint16_t>(count.total);
  } else {
    // The end hour gets its minutes and the extra one; every full hour in
    // between 60; the start hour the rest, which lies between 59 minus its
    // minute and 60 minus it, so never below 0.
    const int endPart = static_cast<int>(end % 3600 / 60) + 1;
    const std::int64_t between = lastHour - firstHour - 1;
    std::int64_t perHour[24] = {};
    for (int h = 0; h < 24; ++h) perHour[h] = between / 24 * 60;
    for (std::int64_t i = 0; i < between % 24; ++i) perHour[(count.startHour + 1 + i) % 24] += 60;
    const std::int64_t startPart = count.total - endPart - between * 60;
    perHour[count.startHour] += startPart;
    perHour[count.endHour] += endPart;
    for (int h = 0; h < 24; ++h) {
      count.added[h] = static_cast<std::uint16_t>(perHour[h] > 65535 ? 65535 : perHour[h]);
    }
  }
  for (int h = 0; h < 24; ++h) {
    if (count.added[h] != 0) addMinutes(hours[h], count.added[h]);
  }
  return count;
}

std::string periodReport(std::string_view dateText, const PeriodMinutes& count, const HourTable& hours) {
  std::string parts;
  std::string totals;
  // The hours in the order the period went through them, each once.
  const int covered = count.startHour == count.endHour && count.total <= 60 ? 1 : 24;
  for (int i = 0; i < covered; ++i) {
    const int h = (count.startHour + i) % 24;
    if (count.added[h] == 0 && h != count.startHour) continue;
    parts += (parts.empty() ? " " : ", ") + std::to_string(h) + "h " + std::to_string(count.added[h]) + " min";
    totals += (totals.empty() ? " ==  hrs(" : ",  hrs(") + std::to_string(h) + "h): " + std::to_string(hours[h]) +
              " min";
  }
  return "Date: " + std::string(dateText) + parts + totals;
}
