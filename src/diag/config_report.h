// Debug mode: how the settings were understood.
#pragma once

#include "config/settings.h"
#include "platform/console.h"

// Writes the report in debug mode; otherwise nothing, not even a colour.
void showConfigReport(const Settings& settings, platform::Console& console);
