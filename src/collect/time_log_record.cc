#include "collect/time_log_record.h"

TimeLogRecord decodeTimeLogRecord(const TimeLogBytes& bytes) {
  TimeLogRecord record;
  std::size_t length = bytes[0] < 8 ? bytes[0] : 8;
  record.startDate.assign(reinterpret_cast<const char*>(bytes.data() + 1), length);
  for (std::size_t h = 0; h < record.busyMinutes.size(); ++h) {
    record.busyMinutes[h] = static_cast<std::uint16_t>(bytes[9 + 2 * h] | bytes[10 + 2 * h] << 8);
  }
  return record;
}
