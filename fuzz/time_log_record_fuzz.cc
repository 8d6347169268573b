// The first record of TIMELOG.BBS with anything in it, and the day count and
// percentages made from it, for a few days of the year.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "chart/day_count.h"
#include "chart/hour_percentages.h"
#include "collect/time_log_record.h"
#include "scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TimeLogBytes bytes{};
  std::memcpy(bytes.data(), data, std::min(size, bytes.size()));
  const TimeLogRecord record = decodeTimeLogRecord(bytes);
  FUZZ_CHECK(record.startDate.size() == std::min<std::size_t>(bytes[0], 8));

  for (platform::Date today : {platform::Date{1992, 1, 1}, platform::Date{1992, 12, 31}, platform::Date{2024, 2, 29},
                               platform::Date{2079, 6, 15}}) {
    const std::int16_t days = daysSince(record.startDate, today);
    const std::int32_t minutes = days == 0 ? 60 : days * 60;
    const HourTable percent = hourPercentages(record.busyMinutes, minutes);
    const std::int16_t maximum = hourMaximum(percent);
    FUZZ_CHECK(maximum >= 0);
    const int row = averageRow(static_cast<std::int64_t>(hourMean(percent) + 0.5), maximum);
    FUZZ_CHECK(row >= 0 && row <= 16);
    FUZZ_CHECK(!oneDecimal(hourMean(percent), 3).empty());
  }
  return 0;
}
