// busyhour --check: the setup looked over before the first night, with
// nothing written, by the run's own code: the same reading of the control
// file, the same places for the charts and the same questions that the run
// asks of its stores and logs before it uses them. So it reports what a run
// would fail on or write in the wrong place, and nothing else.
#pragma once

#include <string_view>

#include "platform/clock.h"

// Where the findings go.
class SetupReport {
 public:
  // What a run would fail on, or do other than the sysop meant.
  virtual void problem(std::string_view text) = 0;
  // Worth knowing; the check still passes.
  virtual void notice(std::string_view text) = 0;

 protected:
  ~SetupReport() = default;
};

// Every problem and notice of the setup in the current directory, each one
// line "FILE: what is wrong; what to do", in the order a run meets the
// files. Reads only; `now` judges the stores' resume points.
void checkSetup(const platform::Moment& now, SetupReport& report);

// Shows the findings, one plain line each, and a closing line, and ends the
// run: exit code 0 when there is no problem, 1 otherwise (also said on
// standard error). With `quiet` each problem goes to standard error too, as
// nothing reaches standard output then.
[[noreturn]] void runSetupCheck(bool quiet);
