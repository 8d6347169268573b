// Debug mode: the program's stores as the run has just saved them, from the
// records it holds (`opus` on OPUS only).
#pragma once

#include <string>
#include <vector>

#include "base/reporter.h"
#include "collect/activity_record.h"
#include "config/settings.h"

void dumpActivityStores(const Settings& settings, const ActivityRecord& mailer, const ActivityRecord& opus,
                        Reporter& reporter);

// The 14 lines that list one store's record: its first date and resume
// point, the unit, and the 24 counters in two columns of 12 hours.
[[nodiscard]] std::vector<std::string> activityListing(const ActivityRecord& record);
