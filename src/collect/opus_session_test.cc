/*
 * Checks shareOpusSession on a table of time pairs, including sessions across midnight and hours
 * that do not exist.
 */
#include "collect/opus_session.h"

#include <gtest/gtest.h>

// An invalid hour changes where minutes go, not how many there are: 14:00 to 99:10 is 85 hours and
// 10 minutes, 5111 with both ends counted, of which 10 go to hour 0 and 5101 to hour 14.
TEST(ShareOpusSession, MinutesToTheStartAndTheEndHour) {
  struct Case {
    const char* start;
    const char* end;
    int startHour;
    int startMinutes;
    int endHour;
    int endMinutes;
  } cases[] = {
      {"14:10:00", "14:30:00", 14, 21, 14, 0},
      {"14:50:00", "15:10:00", 14, 11, 15, 10},
      {"23:50:00", "00:10:00", 23, 11, 0, 10},
      {"13:50:00", "16:10:00", 13, 131, 16, 10},
      {"10:05:00", "10:35:30", 10, 31, 10, 0},
      {"14:30:00", "14:20:00", 14, 10, 14, 0},
      // No hour of the day: hour 0, not reduced by 24.
      {"25:00:00", "25:10:00", 0, 11, 0, 0},
      {"14:00:00", "99:10:00", 14, 5101, 0, 10},
      {"-1:00:00", "02:10:00", 0, 181, 2, 10},
  };
  for (const Case& c : cases) {
    OpusSessionShare share = shareOpusSession(c.start, c.end);
    EXPECT_EQ(share.startHour, c.startHour) << c.start << " " << c.end;
    EXPECT_EQ(share.startMinutes, c.startMinutes) << c.start << " " << c.end;
    EXPECT_EQ(share.endHour, c.endHour) << c.start << " " << c.end;
    EXPECT_EQ(share.endMinutes, c.endMinutes) << c.start << " " << c.end;
  }
}
