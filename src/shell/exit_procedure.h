// The end of every run: what went wrong, in DOS's words, and the version line.
#pragma once

#include <string>

#include "config/settings.h"
#include "platform/console.h"
#include "platform/dos_error.h"

inline constexpr char kVersion[] = "2.10";
inline constexpr char kVersionDate[] = "04/25/90";
inline constexpr char kVersionTime[] = "14:00";

// 'BUSYHOUR Version 2.10 dated 04/25/90 14:00'
std::string versionLine();

// The words for an extended error code and class.
std::string dosErrorText(platform::DosError error);
// The words for the most recent failed call.
std::string dosErrorText();

// Installs the exit procedure, which reads `settings.currentFile` and writes
// to `console` at every end of the run.
void installExitProcedure(const Settings& settings, platform::Console& console);
