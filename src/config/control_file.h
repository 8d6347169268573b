// BUSYHOUR.CTL: the sysop's settings, one keyword and value per line.
#pragma once

#include "config/settings.h"
#include "platform/console.h"

// Puts the defaults in place, then applies every line of BUSYHOUR.CTL in the
// current directory; complaints go to the console. Ends the run when the file
// exists but cannot be opened.
void readControlFile(Settings& settings, platform::Console& console);
