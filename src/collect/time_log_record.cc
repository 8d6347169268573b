#include "collect/time_log_record.h"

#include "base/status.h"
#include "platform/exit_code.h"
#include "platform/file.h"
#include "platform/process.h"

TimeLogRecord decodeTimeLogRecord(const TimeLogBytes& bytes) {
  TimeLogRecord record;
  std::size_t length = bytes[0] < 8 ? bytes[0] : 8;
  record.startDate.assign(reinterpret_cast<const char*>(bytes.data() + 1), length);
  for (std::size_t h = 0; h < record.busyMinutes.size(); ++h) {
    record.busyMinutes[h] = static_cast<std::uint16_t>(bytes[9 + 2 * h] | bytes[10 + 2 * h] << 8);
  }
  return record;
}

TimeLogRecord readTimeLogFile(const Settings& settings, platform::Console& console) {
  if (!platform::fileExists(kTimeLogFileName)) {
    console.setColor(12);
    console.writeLine("ERROR---> QuickBBS `TIMELOG.BBS` file not found in current path !");
    platform::halt(platform::exit_code::kFatal);
  }
  showStatus(console, settings.debug, "Reading TIMELOG.BBS");
  TimeLogRecord record;
  if (int code = loadTimeLogFile(record)) platform::halt(code);
  return record;
}

int loadTimeLogFile(TimeLogRecord& record) {
  TimeLogBytes bytes{};
  if (int code = platform::readRecord(kTimeLogFileName, bytes.data(), bytes.size())) return code;
  record = decodeTimeLogRecord(bytes);
  return 0;
}
