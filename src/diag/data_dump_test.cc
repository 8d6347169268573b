/*
 * Checks the listing of an activity record line by line, without a reporter: once with counters
 * filled in, once with a cleared record.
 */
#include "diag/data_dump.h"

#include <gtest/gtest.h>

TEST(ActivityListing, FirstDateResumePointAndTwoColumnsOfHours) {
  ActivityRecord record;
  record.firstDate = "04-25-90";
  record.logDate = 900425;
  record.logTime = 143005;
  // Hours 12, 11 and 23 are the top of the right column and the ends of both, where a wrong offset
  // would show. 65535 fills the five-column field without padding.
  record.hourMinutes[12] = 141;
  record.hourMinutes[11] = 65535;
  record.hourMinutes[23] = 7;
  const std::vector<std::string> want = {
      "1.st date : 04-25-90   LOG-date  : 900425    LOG-time  : 143005",
      "Time-base : minutes",
      " 0h =     0 min,   12h =   141 min",
      " 1h =     0 min,   13h =     0 min",
      " 2h =     0 min,   14h =     0 min",
      " 3h =     0 min,   15h =     0 min",
      " 4h =     0 min,   16h =     0 min",
      " 5h =     0 min,   17h =     0 min",
      " 6h =     0 min,   18h =     0 min",
      " 7h =     0 min,   19h =     0 min",
      " 8h =     0 min,   20h =     0 min",
      " 9h =     0 min,   21h =     0 min",
      "10h =     0 min,   22h =     0 min",
      "11h = 65535 min,   23h =     7 min",
  };
  EXPECT_EQ(activityListing(record), want);
}

// An empty first date leaves just the fixed blanks around it, and a negative key keeps its sign.
TEST(ActivityListing, AClearedRecordAndNegativeKeys) {
  ActivityRecord record;
  EXPECT_EQ(activityListing(record)[0], "1.st date :    LOG-date  : 0    LOG-time  : 0");
  record.logDate = -5;
  EXPECT_EQ(activityListing(record)[0], "1.st date :    LOG-date  : -5    LOG-time  : 0");
}
