#include "chart/opus_statistics.h"

#include "base/status.h"
#include "chart/time_log_statistics.h"
#include "collect/opus_log.h"
#include "collect/opus_store.h"

namespace {

// OPUS keeps no time log of its own: the program's TIMELOG.OPS stands in for
// TIMELOG.BBS once the OPUS log has been counted into it.
TimeLogRecord readOpusTimeLog(Settings& settings, platform::Console& console) {
  readOpusLog(settings, console);
  showStatus(console, settings.debug, "Reading TIMELOG.OPS");
  ActivityRecord store = readOpusStore();
  return {store.firstDate, store.hourMinutes};
}

}  // namespace

void makeOpusStatistics(Settings& settings, const ChartCells& cells, ActivityRecord& mailer,
                        platform::Console& console) {
  makeUsageStatistics(settings, cells, mailer, console, readOpusTimeLog);
}
