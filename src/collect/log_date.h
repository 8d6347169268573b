// Dates and times of log texts as ordered keys, and session lengths.
#pragma once

#include <cstdint>
#include <string_view>

using DateKey = std::int32_t;  // two-digit year * 10000 + month * 100 + day
using TimeKey = std::int32_t;  // hour * 10000 + minute * 100 + second

// 1 to 12 for an English month name, 0 for anything else.
int monthNumber(std::string_view text);
// 'dd mmm yy'
DateKey dateKeyOf(std::string_view text);
// 'hh:mm:ss'
TimeKey timeKeyOf(std::string_view text);
// Whole minutes from `start` to `end` ('hh:mm:ss'), counted the way the
// statistics count them; never negative.
std::int16_t sessionMinutes(std::string_view start, std::string_view end);
