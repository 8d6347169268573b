// The debug-mode status line.
#pragma once

#include <string_view>

#include "platform/console.h"

// In debug mode: colour 3, `text`, a line end, colour 14. Otherwise nothing at
// all, not even the colour change.
void showStatus(platform::Console& console, bool debug, std::string_view text);
