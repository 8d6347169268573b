// How the minutes of one counted OPUS session fall to the hours of the day.
#pragma once

#include <cstdint>
#include <string_view>

struct OpusSessionShare {
  std::uint16_t startHour = 0;  // 0 to 23
  std::uint16_t endHour = 0;    // 0 to 23
  int startMinutes = 0;         // everything but the end hour's part
  std::int16_t endMinutes = 0;  // the minutes past the end hour's full hour
};

// `startTime` and `endTime` are 'hh:mm:ss'. A session that ends in another
// hour gives the end hour the minutes past its full hour and the start hour
// all the rest; hours in between get nothing. An hour that is no hour of the
// day (a corrupt line) counts as hour 0.
OpusSessionShare shareOpusSession(std::string_view startTime, std::string_view endTime);
