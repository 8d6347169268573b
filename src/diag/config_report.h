// Debug mode: how the settings were understood.
#pragma once

#include "base/reporter.h"
#include "config/settings.h"

// Writes the report in debug mode; otherwise nothing, not even a colour.
void showConfigReport(const Settings& settings, Reporter& reporter);
