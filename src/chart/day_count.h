// Days of the year and day counts from a start date to today.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/clock.h"

std::int16_t dayOfYear(int day, int month, int year);
// Days from a "MM-DD-YY" start date to `today`.
std::int16_t daysSince(std::string_view startDate, const platform::Date& today);
