// Debug mode: how the settings were understood.
#pragma once

#include "config/settings.h"
#include "platform/console.h"

void showConfigReport(const Settings& settings, platform::Console& console);
