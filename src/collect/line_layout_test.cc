/*
 * Checks the column helpers on log lines that end before, at or inside the field asked for.
 */
#include "collect/line_layout.h"

#include <gtest/gtest.h>

TEST(UpperTextAt, UpperCasedPieceAgainstText) {
  struct Case {
    const char* line;
    const char* text;
    bool match;
  } cases[] = {
      {"# 27 Jan 10:50:12 BINK Connect 2400", "BINK CONNECT", true},
      {"# 27 Jan 10:50:12 bink connect", "BINK CONNECT", true},
      {"# 27 Jan 10:50:12 BINK Conn", "BINK CONNECT", false},
      {"# 27 Jan 10:50:12 BINK-CONNECT", "BINK CONNECT", false},
      {"# 27 Jan", "", true},
      {"", "BINK", false},
  };
  // A short field fails on its length: "BINK Conn" has 9 characters against 12. An empty text
  // matches even past the line's end.
  for (const Case& c : cases) EXPECT_EQ(upperTextAt(c.line, kYearlessTextAt, c.text), c.match) << c.line;
}

TEST(Column, ZeroBasedAndShortenedAtTheEnd) {
  EXPECT_EQ(column("# 27 Jan 10:50:12 BINK", kYearlessTimeAt, kTimeLength), "10:50:12");
  EXPECT_EQ(column("# 27 Jan 10:50", kYearlessTimeAt, kTimeLength), "10:50");
  // The line has 9 characters, so the field starts exactly at its end.
  EXPECT_EQ(column("# 27 Jan ", kYearlessTimeAt, kTimeLength), "");
  EXPECT_EQ(column("", 0, 4), "");
}
