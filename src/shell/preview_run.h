// busyhour --preview: the run as it would go, with nothing written to disk,
// and at its end the charts it would have written shown on the console.
#pragma once

#include "platform/console.h"

// To be called before the run: from here on files are kept in memory, and
// at a normal end the system chart, then the mailer chart when there is one,
// are shown: the ANSI variant on a terminal, else the plain one.
void beginPreviewRun(platform::Console& console);
