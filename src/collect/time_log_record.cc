/*
 * Loads the 71-byte first record of the time log and unpacks it: a length byte, up to 8 characters
 * of date, then 24 two-byte counters from byte 9 on.
 */
#include "collect/time_log_record.h"

#include "base/reporter.h"
#include "platform/exit_code.h"
#include "platform/file.h"

TimeLogRecord decodeTimeLogRecord(const TimeLogBytes& bytes) {
  TimeLogRecord record;
  // A larger length byte is cut to 8, or the date would run into the counters.
  std::size_t length = bytes[0] < 8 ? bytes[0] : 8;
  record.startDate.assign(reinterpret_cast<const char*>(bytes.data() + 1), length);
  for (std::size_t h = 0; h < record.busyMinutes.size(); ++h) {
    // Hour 23 lies in bytes 55 and 56; 0x40 and 0x9C there give 40000.
    record.busyMinutes[h] = static_cast<std::uint16_t>(bytes[9 + 2 * h] | bytes[10 + 2 * h] << 8);
  }
  return record;
}

platform::Failure readTimeLogFile(Reporter& reporter, TimeLogRecord& record) {
  if (!platform::fileExists(kTimeLogFileName)) {
    reporter.complaint("ERROR---> QuickBBS `TIMELOG.BBS` file not found in current path !", false);
    return platform::failureOn(kTimeLogFileName, platform::exit_code::kFatal);
  }
  reporter.status("Reading TIMELOG.BBS");
  if (int code = loadTimeLogFile(record)) return platform::failureOn(kTimeLogFileName, code);
  return {};
}

int loadTimeLogFile(TimeLogRecord& record) {
  TimeLogBytes bytes{};
  // A failed read leaves `record` as it was.
  if (int code = platform::readRecord(kTimeLogFileName, bytes.data(), bytes.size())) return code;
  record = decodeTimeLogRecord(bytes);
  return 0;
}
