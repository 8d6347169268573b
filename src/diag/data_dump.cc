/*
 * Turns activity records into fixed text lines and sends them to the reporter as debug output. The
 * mailer's record comes first, and the OPUS one follows only for a BBS kind with its own activity
 * log. With mail off neither is listed.
 */
#include "diag/data_dump.h"

#include "base/text.h"
#include "config/system_kinds.h"

namespace {

void writeListing(const ActivityRecord& record, Reporter& reporter) {
  for (const std::string& line : activityListing(record)) reporter.debugLine(line);
}

}  // namespace

std::vector<std::string> activityListing(const ActivityRecord& record) {
  std::vector<std::string> lines;
  // Two heading lines and 12 rows. Row i pairs hour i with hour i + 12, so row 11 shows 11h and
  // 23h and hourMinutes must hold 24 entries.
  lines.reserve(14);
  lines.push_back("1.st date : " + record.firstDate + "   LOG-date  : " + std::to_string(record.logDate) +
                  "    LOG-time  : " + std::to_string(record.logTime));
  lines.push_back("Time-base : minutes");
  for (std::size_t i = 0; i < 12; ++i) {
    lines.push_back(rightAligned(static_cast<std::int64_t>(i), 2) + "h = " + rightAligned(record.hourMinutes[i], 5) +
                    " min,   " + rightAligned(static_cast<std::int64_t>(i + 12), 2) +
                    "h = " + rightAligned(record.hourMinutes[i + 12], 5) + " min");
  }
  return lines;
}

void dumpActivityStores(const Settings& settings, const ActivityRecord& mailer, const ActivityRecord& opus,
                        Reporter& reporter) {
  if (!settings.mail) return;
  reporter.debugLine("Reading internal data.");
  writeListing(mailer, reporter);
  if (bbsKind(settings.bbsSystem).ownActivityLog) {
    reporter.debugLine("Reading internal OPUS data.");
    writeListing(opus, reporter);
  }
}
