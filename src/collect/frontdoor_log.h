// FrontDoor's log: mailer sessions since the last run into BUSYHOUR.DAT.
#pragma once

#include "collect/activity_record.h"
#include "config/settings.h"
#include "platform/console.h"

void readFrontDoorLog(Settings& settings, ActivityRecord& record, platform::Console& console);
