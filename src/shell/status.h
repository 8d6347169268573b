// The debug-mode status line.
#pragma once

#include <string_view>

#include "config/settings.h"
#include "platform/console.h"

// In debug mode: colour 3, `text`, a line end, colour 14. Otherwise nothing at
// all, not even the colour change.
void showStatus(platform::Console& console, const Settings& settings, std::string_view text);
