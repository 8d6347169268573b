// What a sysop may put on the command line. A plain run needs none of it and
// behaves as the program always has. A bare word (no "-" in front) is
// ignored, as before, so that a batch file that passes something still
// works, but it is now said on standard error; a mistyped option is refused
// before anything is read or written, so that it never turns into a run.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/console.h"

enum class InformationRequest { None, Help, Version };

struct CommandLine {
  InformationRequest request = InformationRequest::None;  // the first one given wins
  bool check = false;                                     // -c, --check
  bool preview = false;                                   // -p, --preview
  bool quiet = false;                                     // -q, --quiet
  bool noCache = false;                                   // --no-cache
  bool show = false;                                      // --show FILE...
  bool directoryGiven = false;
  std::string directory;             // -C DIR, -CDIR, --directory DIR, --directory=DIR
  std::vector<std::string> files;    // the bare words, with --show
  std::vector<std::string> ignored;  // the bare words, without --show, in order
  // The first thing not understood, as the line says it ("unknown option
  // '-x'"); empty when all is understood.
  std::string usageError;
};

// Short options combine as getopt has them ("-qc", "-qC DIR", "-qCDIR");
// "--" makes every later argument a bare word.
[[nodiscard]] CommandLine parseCommandLine(std::span<const char* const> arguments);

// The question asked on the command line, if any.
[[nodiscard]] InformationRequest informationRequest(std::span<const char* const> arguments);

// Acts on what comes before the run: --help and --version (which end the run
// with exit code 0, touching no file), a usage error (one line on standard
// error and exit code 2, before anything is read or written), quiet output,
// the notice about ignored arguments, the directory to run in. A directory
// that cannot be entered ends the run with its DOS code and the line on
// standard error.
void applyCommandLine(const CommandLine& line, platform::Console& console);
