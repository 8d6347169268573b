/*
 * Checks the reading of single binkd log lines and the turning of date and time keys into seconds.
 * The first test runs a table of lines through readBinkdLine and compares the number, its width,
 * the event and the session. The second gives logSeconds valid keys, whose results count from the
 * start of 1980, and impossible ones, which must give -1.
 */
#include "collect/binkd_line.h"

#include <gtest/gtest.h>

#include "collect/log_seconds.h"

// The rows reach both ways of reading a number. With eight bytes left and up to seven digits, as
// in "1234567)=0", one load does it. Eight digits or more, or a short rest such as "5)=", go
// through the digit loop, which refuses an eleventh digit.
TEST(ReadBinkdLine, NumberAndEvent) {
  struct Case {
    const char* line;
    bool binkd;
    std::uint64_t number;
    // The digits between the brackets. They move the text: in a line with [15145] it begins at 21
    // + 5 = 26.
    std::size_t width;
    BinkdEvent event;
    // Equal to number except where a manager reports its child: [6300] writing rc(6643)=1 ends
    // session 6643.
    std::uint64_t session;
  } cases[] = {
      {"+ 23 Dec 13:51:07 [15145] incoming session with 127.0.0.1", true, 15145, 5, BinkdEvent::Start, 15145},
      {"+ 23 Dec 13:51:07 [7] outgoing session with 127.0.0.1:24554", true, 7, 1, BinkdEvent::Start, 7},
      {"+ 20 Dec 09:00:00 [8598] session with 127.0.0.1 (127.0.0.1)", true, 8598, 4, BinkdEvent::Start, 8598},
      {"+ 23 Dec 13:51:09 [1234567890] done (from 2:1/2@fidonet, OK, S/R: 0/0 (0/0 bytes))", true, 1234567890, 10,
       BinkdEvent::End, 1234567890},
      {"! 20 Dec 12:00:00 [6643] got signal #15.", true, 6643, 4, BinkdEvent::End, 6643},
      {"+ 20 Dec 10:00:05 [27099] process 28004 exited by signal 9", true, 27099, 5, BinkdEvent::End, 28004},
      {"  20 Dec 12:00:05 [6300] rc(6643)=1", true, 6300, 4, BinkdEvent::End, 6643},
      {"  20 Dec 12:00:05 [6300] rc(0)=0", true, 6300, 4, BinkdEvent::End, 0},
      // binkd began again: its old children go on, nothing ends.
      {"  23 Dec 13:51:06 [14366] BEGIN, binkd/1.1a-115/Linux -s binkd.cfg", true, 14366, 5, BinkdEvent::Other, 14366},
      {"- 23 Dec 13:51:07 [15145] call to 2:1/2@fidonet", true, 15145, 5, BinkdEvent::Other, 15145},
      {"+ 23 Dec 13:51:07 [15145] incoming session with", true, 15145, 5, BinkdEvent::Other, 15145},  // no blank
      {"+ 23 Dec 13:51:07 [15145] session closed, quitting...", true, 15145, 5, BinkdEvent::Other, 15145},
      {"+ 23 Dec 13:51:07 [15145] Done (", true, 15145, 5, BinkdEvent::Other, 15145},
      {"+ 23 Dec 13:51:07 [15145] got signal 15", true, 15145, 5, BinkdEvent::Other, 15145},
      {"+ 23 Dec 13:51:07 [15145] process 28004 exited", true, 15145, 5, BinkdEvent::Other, 15145},
      {"+ 23 Dec 13:51:07 [15145] process x exited by signal 9", true, 15145, 5, BinkdEvent::Other, 15145},
      {"+ 23 Dec 13:51:07 [15145] process 12345678901 exited by signal 9", true, 15145, 5, BinkdEvent::Other, 15145},
      {"+ 23 Dec 13:51:07 [15145] rc()=1", true, 15145, 5, BinkdEvent::Other, 15145},
      {"+ 23 Dec 13:51:07 [15145] rc(12)", true, 15145, 5, BinkdEvent::Other, 15145},
      {"+ 23 Dec 13:51:07 [15145] rcvd: 00040130.pkt", true, 15145, 5, BinkdEvent::Other, 15145},
      // Numbers of eight digits and more, numbers near the end of the line,
      // and the bytes just outside the digits (and one above 0x7F) after them.
      {"+ 23 Dec 13:51:09 [12345678] done (from 2:1/2@fidonet)", true, 12345678, 8, BinkdEvent::End, 12345678},
      {"  20 Dec 12:00:05 [123456789] rc(42)=0", true, 123456789, 9, BinkdEvent::End, 42},
      {"  20 Dec 12:00:05 [6300] rc(5)=", true, 6300, 4, BinkdEvent::End, 5},
      {"  20 Dec 12:00:05 [6300] rc(1234567)=0", true, 6300, 4, BinkdEvent::End, 1234567},
      {"+ 23 Dec 13:51:09 [7] done (", true, 7, 1, BinkdEvent::End, 7},
      {"+ 23 Dec 13:51:09 [7] done", true, 7, 1, BinkdEvent::Other, 7},
      {"  20 Dec 12:00:05 [6300] rc(7\xff)=0", true, 6300, 4, BinkdEvent::Other, 6300},
      {"  20 Dec 12:00:05 [6300] rc(7/)=0", true, 6300, 4, BinkdEvent::Other, 6300},
      {"  20 Dec 12:00:05 [6300] rc(7:)=0", true, 6300, 4, BinkdEvent::Other, 6300},
      {"+ 23 Dec 13:51:07 [15\x82] done (", false, 0, 0, BinkdEvent::Other, 0},
      {"+ 23 Dec 13:51:07 [15/] done (", false, 0, 0, BinkdEvent::Other, 0},
      {"+ 23 Dec 13:51:07 [15:] done (", false, 0, 0, BinkdEvent::Other, 0},
      {"+ 23 Dec 13:51:07 [12345678901] done (", false, 0, 0, BinkdEvent::Other, 0},
      {"+ 23 Dec 13:51:07 [] done (", false, 0, 0, BinkdEvent::Other, 0},
      {"+ 23 Dec 13:51:07 [12]done (", false, 0, 0, BinkdEvent::Other, 0},
      {"+ 23 Dec 13:51:07 [12 done (", false, 0, 0, BinkdEvent::Other, 0},
      {"+ 23 Dec 13:51:07 BINK done (", false, 0, 0, BinkdEvent::Other, 0},
      {"", false, 0, 0, BinkdEvent::Other, 0},
  };
  for (const Case& c : cases) {
    // A fresh value for each row, so no result can be left over from the row before.
    BinkdLine line;
    // Stops at the first wrong answer, because the fields below mean something only when the line
    // was accepted.
    ASSERT_EQ(readBinkdLine(c.line, line), c.binkd) << c.line;
    // A refused line returns before any field is written, so there is nothing further to compare.
    if (!c.binkd) continue;
    EXPECT_EQ(line.number, c.number) << c.line;
    EXPECT_EQ(line.numberWidth, c.width) << c.line;
    EXPECT_EQ(line.event, c.event) << c.line;
    // Also covers the put-back after a half match: "process 28004 exited" stores 28004 before its
    // ending fails to match, and the session must then be 15145 again.
    EXPECT_EQ(line.session, c.session) << c.line;
  }
}

// Dates are yymmdd and times hhmmss as plain numbers, without leading zeros, which would make a
// C++ literal octal. So 101 is 1 January 2000 and 10203 is 01:02:03, or 3600 + 120 + 3 = 3723
// seconds.
TEST(LogSeconds, DaysOfTheCalendarInTheCenturyWindow) {
  EXPECT_EQ(logSeconds(800101, 0), 0);
  EXPECT_EQ(logSeconds(800101, 235959), 86399);
  EXPECT_EQ(logSeconds(800102, 10203), 86400 + 3723);
  // 1980 to 2000: 20 years with 5 leap days.
  EXPECT_EQ(logSeconds(101, 0), (20 * 365 + 5) * 86400LL);
  // From 23:30 on the last day of a year to the next midnight is 30 minutes, so the count runs on
  // across the year's end.
  EXPECT_EQ(logSeconds(270101, 0) - logSeconds(261231, 233000), 1800);
  EXPECT_EQ(logSeconds(240301, 0) - logSeconds(240228, 0), 2 * 86400);  // 2024 is a leap year
  // Month 0 or 13, day 0 or 32, 30 February, 29 February in a common year, a negative key and one
  // of seven digits. As valid results start at 0, -1 cannot be mistaken for a time.
  for (DateKey odd : {0, 261300, 261200, 261232, 260230, 250229, -1, 1000101}) EXPECT_EQ(logSeconds(odd, 0), -1) << odd;
  // Hour 24, minute 60 and second 60 are each one past the last valid value; the date is valid, so
  // the time alone causes the refusal.
  for (TimeKey odd : {240000, 126000, 120060, -1}) EXPECT_EQ(logSeconds(261223, odd), -1) << odd;
}
