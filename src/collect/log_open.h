// Opening a log that the mailer or the BBS may hold at the moment.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "collect/line_reader.h"
#include "config/settings.h"
#include "platform/console.h"

inline constexpr std::uint16_t kLogBufferSize = 32000;

// Up to 5 attempts 250 ms apart while the log is locked; any other failure,
// and the fifth locked attempt, end the run with the DOS code as exit code.
void openLogWithRetry(LineReader& reader, std::string_view path, char* buffer, const Settings& settings,
                      platform::Console& console);

// The short name of a log for the failure report.
std::string logFileName(std::string_view path);
