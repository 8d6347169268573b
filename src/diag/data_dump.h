// Debug mode: the program's stores as they stand on disk at the end of a run.
#pragma once

#include "config/settings.h"
#include "platform/console.h"

void dumpActivityStores(Settings& settings, platform::Console& console);
