// busyhour --check: the setup looked over as a run would read it, before the
// first night, with nothing written.
#pragma once

#include <string>
#include <vector>

#include "config/settings.h"
#include "platform/clock.h"
#include "platform/console.h"

struct SetupFinding {
  bool problem = true;  // false: a notice, which does not fail the check
  std::string text;     // "FILE: what is wrong; what to do", "notice" in it for a notice
};

// Every problem and notice of the setup in the current directory, in the
// order a run meets the files. Reads only; `now` judges the stores' resume
// points.
[[nodiscard]] std::vector<SetupFinding> checkSetup(const platform::Moment& now);

// Shows the findings one a line and a closing line, and ends the run: exit
// code 0 when there is no problem, 1 otherwise (also said on standard error).
[[noreturn]] void runSetupCheck(platform::Console& console);
