#include "collect/period_minutes.h"

#include "collect/activity_record.h"

PeriodMinutes spreadClockMinutes(HourTable& hours, std::int64_t first, std::int64_t last) {
  PeriodMinutes count;
  const std::int64_t lastHour = last / 60;
  count.endHour = static_cast<int>(lastHour % 24);
  if (last < first) {
    count.startHour = count.endHour;
    return count;
  }
  const std::int64_t firstHour = first / 60;
  count.startHour = static_cast<int>(firstHour % 24);
  if (firstHour == lastHour) {
    // Most periods, binkd's polls above all, lie in one hour.
    const std::int64_t minutes = last - first + 1;
    count.added[count.startHour] = static_cast<std::uint16_t>(minutes);
    addMinutes(hours[count.startHour], count.added[count.startHour]);
    count.total = static_cast<int>(minutes);
    return count;
  }
  std::int64_t perHour[24] = {};
  // The first and the last hour get their part, every hour in between its
  // 60, once for each day it comes round.
  perHour[count.startHour] += 60 - first % 60;
  perHour[count.endHour] += last % 60 + 1;
  const std::int64_t between = lastHour - firstHour - 1;
  for (int h = 0; h < 24; ++h) perHour[h] += between / 24 * 60;
  for (std::int64_t i = 0; i < between % 24; ++i) perHour[(count.startHour + 1 + i) % 24] += 60;
  std::int64_t total = 0;
  for (int h = 0; h < 24; ++h) {
    total += perHour[h];
    count.added[h] = static_cast<std::uint16_t>(perHour[h] > 65535 ? 65535 : perHour[h]);
    if (count.added[h] != 0) addMinutes(hours[h], count.added[h]);
  }
  count.total = static_cast<int>(total > 0x7FFFFFFF ? 0x7FFFFFFF : total);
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
    totals +=
        (totals.empty() ? " ==  hrs(" : ",  hrs(") + std::to_string(h) + "h): " + std::to_string(hours[h]) + " min";
  }
  return "Date: " + std::string(dateText) + parts + totals;
}
