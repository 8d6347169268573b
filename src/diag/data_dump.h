// Debug mode: the program's stores as they stand on disk at the end of a run.
#pragma once

#include <string>
#include <vector>

#include "base/reporter.h"
#include "collect/activity_record.h"
#include "config/settings.h"
#include "platform/dos_error.h"

[[nodiscard]] platform::Failure dumpActivityStores(const Settings& settings, Reporter& reporter);

// The 14 lines that list one store's record: its first date and resume
// point, the unit, and the 24 counters in two columns of 12 hours.
[[nodiscard]] std::vector<std::string> activityListing(const ActivityRecord& record);
