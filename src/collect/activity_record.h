// The 65-byte record of both of the program's stores, BUSYHOUR.DAT and
// TIMELOG.OPS: a first date, a resume point and the minutes per hour.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/hour_table.h"

struct ActivityRecord {
  std::string firstDate;  // "MM-DD-YY", at most 8 characters; empty: no date yet
  std::int32_t logDate = 0;
  std::int32_t logTime = 0;
  HourTable hourMinutes{};
};

inline constexpr std::size_t kActivityRecordSize = 65;
using ActivityBytes = std::array<std::uint8_t, kActivityRecordSize>;

// Little-endian, as on DOS. Bytes of `firstDate` beyond its length are written
// as 0 and ignored when read; a length byte above 8 reads as 8.
ActivityBytes encodeActivityRecord(const ActivityRecord& record);
ActivityRecord decodeActivityRecord(const ActivityBytes& bytes);

// Adds `minutes` to a counter, stopping at 65535 instead of wrapping round.
void addMinutes(std::uint16_t& counter, int minutes);
