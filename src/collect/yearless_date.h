// The year of a log line that gives only its day and month.
#pragma once

#include <string>
#include <string_view>

#include "platform/clock.h"

// 'dd mmm yy' from `dayMonth` ('dd mmm ', the seven characters of the line
// that precede the time) and the two last digits of a year: the year of
// `today`, or the year before for a day and month later in the year than
// today, which can only have been written last year.
std::string yearlessDateText(std::string_view dayMonth, platform::Date today);

// Whether a line has the same day and month as the one before: asked of
// every line, and short enough to compare in place.
inline bool sameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}
