// What a sysop may put on the command line. A plain run needs none of it and
// behaves as the program always has; anything not understood is ignored, as
// before, so that a batch file that passes something still works, but it is
// now said on standard error.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/console.h"

enum class InformationRequest { None, Help, Version };

struct CommandLine {
  InformationRequest request = InformationRequest::None;  // the first one given wins
  bool check = false;    // -c, --check
  bool preview = false;  // -p, --preview
  bool quiet = false;    // -q, --quiet
  bool directoryGiven = false;
  std::string directory;              // -C DIR, --directory DIR, --directory=DIR
  std::vector<std::string> ignored;   // every argument not understood, in order
};

[[nodiscard]] CommandLine parseCommandLine(std::span<const char* const> arguments);

// The question asked on the command line, if any.
[[nodiscard]] InformationRequest informationRequest(std::span<const char* const> arguments);

// Acts on what comes before the run: quiet output, the notice about ignored
// arguments, the directory to run in, --help and --version (which end the run
// with exit code 0, touching no file). A directory that cannot be entered
// ends the run with its DOS code and the line on standard error.
void applyCommandLine(const CommandLine& line, platform::Console& console);
