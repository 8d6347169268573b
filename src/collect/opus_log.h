// The OPUS log: BBS sessions since the last run into TIMELOG.OPS.
#pragma once

#include "config/settings.h"
#include "platform/console.h"

void readOpusLog(Settings& settings, platform::Console& console);
