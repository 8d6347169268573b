/*
 * Builds raw records in memory and checks how they are decoded, with no file involved.
 */
#include "collect/time_log_record.h"

#include <gtest/gtest.h>

TEST(TimeLogRecord, DecodesStartDateAndUnsignedCounters) {
  TimeLogBytes bytes{};
  const char date[] = "01-27-92";
  bytes[0] = 8;
  for (int i = 0; i < 8; ++i) bytes[1 + i] = static_cast<std::uint8_t>(date[i]);
  bytes[9] = 0x2C;  // hour 0: 300
  bytes[10] = 0x01;
  // The low byte comes first: 0x9C * 256 + 0x40 = 39936 + 64 = 40000, which a signed reading would
  // turn into -25536.
  bytes[9 + 2 * 23] = 0x40;  // hour 23: 40000, above the signed range
  bytes[10 + 2 * 23] = 0x9C;
  bytes[57] = 0xFF;  // past the counters: never read
  TimeLogRecord record = decodeTimeLogRecord(bytes);
  EXPECT_EQ(record.startDate, "01-27-92");
  EXPECT_EQ(record.busyMinutes[0], 300);
  EXPECT_EQ(record.busyMinutes[1], 0);
  EXPECT_EQ(record.busyMinutes[23], 40000);
}

TEST(TimeLogRecord, StartDateLength) {
  struct Case {
    std::uint8_t length;
    const char* expected;
  } cases[] = {{0, ""}, {5, "12-31"}, {8, "12-31-93"}, {200, "12-31-93"}};
  // The date bytes stay the same and only the length byte changes. 200 has to be cut to 8, since
  // 200 characters would reach past the 71-byte record.
  for (const Case& c : cases) {
    TimeLogBytes bytes{};
    const char date[] = "12-31-93";
    bytes[0] = c.length;
    for (int i = 0; i < 8; ++i) bytes[1 + i] = static_cast<std::uint8_t>(date[i]);
    EXPECT_EQ(decodeTimeLogRecord(bytes).startDate, c.expected) << int(c.length);
  }
}
