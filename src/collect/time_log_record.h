// The first record of the BBS's time log: its start date and the busy
// minutes per hour of the day since then.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/hour_table.h"
#include "base/reporter.h"
#include "platform/dos_error.h"

struct TimeLogRecord {
  std::string startDate;  // "MM-DD-YY", at most 8 characters
  HourTable busyMinutes{};
};

inline constexpr const char* kTimeLogFileName = "TIMELOG.BBS";
inline constexpr std::size_t kTimeLogRecordSize = 71;
using TimeLogBytes = std::array<std::uint8_t, kTimeLogRecordSize>;

// The counters are unsigned little-endian words: Remote Access counts past
// 32767, and a signed reading would turn such an hour negative.
TimeLogRecord decodeTimeLogRecord(const TimeLogBytes& bytes);

// The first record of TIMELOG.BBS in the current directory: 0, or the DOS
// code of the failed read (2 for a missing file, 100 for a short one).
[[nodiscard]] int loadTimeLogFile(TimeLogRecord& record);

// Reads the first record of TIMELOG.BBS in the current directory into
// `record`. A missing file is a failure with exit code 1, once its message
// is shown; an unreadable one is the failure on the file.
[[nodiscard]] platform::Failure readTimeLogFile(Reporter& reporter, TimeLogRecord& record);
