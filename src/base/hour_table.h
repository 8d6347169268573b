// 24 counters, index 0 to 23 = hour of the day.
#pragma once

#include <array>
#include <cstdint>

using HourTable = std::array<std::uint16_t, 24>;
