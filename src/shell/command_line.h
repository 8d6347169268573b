// The two questions a sysop may ask on the command line. A run reads no
// arguments; everything else on the command line is ignored, so that a batch
// file that passes something still works.
#pragma once

#include <span>

#include "platform/console.h"

enum class InformationRequest { None, Help, Version };

// Only the first argument is looked at, and only an exact "--help" or
// "--version" counts.
InformationRequest informationRequest(std::span<const char* const> arguments);

// Answers --help or --version on `console` and ends the run with exit code 0,
// touching no file; returns for every other command line.
void answerInformationRequest(std::span<const char* const> arguments, platform::Console& console);
