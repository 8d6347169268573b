// The arithmetic of the usage statistics: each hour's minutes as an average
// percentage of the minutes that hour offered, their maximum, their mean and
// the chart row the mean is drawn on.
#pragma once

#include <cstdint>
#include <string>

#include "base/hour_table.h"

// |round(minutes × (100 / available))| per hour; `available` may be negative
// (a start date still to come). A percentage past 65535 stays at 65535.
[[nodiscard]] HourTable hourPercentages(const HourTable& minutes, std::int32_t available);

// Hour by hour `total` + `part`, stopping at 65535.
[[nodiscard]] HourTable addedHours(const HourTable& total, const HourTable& part);

// The largest of the 24 values, 0 when all are 0; at most 32767.
[[nodiscard]] std::int16_t hourMaximum(const HourTable& values);

// The sum of the 24 values over 24, unrounded.
[[nodiscard]] double hourMean(const HourTable& values);

// The lowest of the rows 1 to 16 whose threshold r × maximum / 16 lies above
// `average`; 0 when none does (average at or above the maximum).
[[nodiscard]] int averageRow(std::int64_t average, int maximum);

// `value` with one decimal, rounded half away from zero, right-aligned in a
// field of `width`.
[[nodiscard]] std::string oneDecimal(double value, int width);
