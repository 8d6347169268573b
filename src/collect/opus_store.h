// TIMELOG.OPS: the OPUS system's minutes per hour, kept by this program.
#pragma once

#include "collect/activity_record.h"
#include "config/settings.h"
#include "platform/console.h"

ActivityRecord loadOpusStore(const Settings& settings, platform::Console& console);
void saveOpusStore(const ActivityRecord& record);
// Strict: any failure ends the run.
ActivityRecord readOpusStore();
