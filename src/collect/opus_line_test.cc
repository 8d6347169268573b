/*
 * Checks both flags of classifyOpusLine for sample lines, first over a table of start and end
 * texts, then for a marker other than the one the table relies on.
 */
#include "collect/opus_line.h"

#include <gtest/gtest.h>

// The two flags follow different rules. For "+ 25 Apr 14:11:00 OPUS Begin" the '+' rules out a
// start, while the four characters "OPUS" equal the end text in length and content. "BINK CONNEC"
// fails because the line stops one character short of the start text.
TEST(ClassifyOpusLine, StartAndEndLines) {
  struct Case {
    const char* line;
    const char* startText;
    const char* endText;
    bool start;
    bool end;
  } cases[] = {
      {"# 25 Apr 14:10:00 BINK CONNECT 2400", "BINK CONNECT", "OPUS", true, false},
      {"# 25 Apr 14:10:00 bink connect 2400", "BINK CONNECT", "OPUS", true, false},
      {"+ 25 Apr 14:10:00 BINK CONNECT 2400", "BINK CONNECT", "OPUS", false, false},
      {"# 25 Apr 14:10:00 BINK CONNEC", "BINK CONNECT", "OPUS", false, false},
      {"+ 25 Apr 14:11:00 OPUS Begin", "BINK CONNECT", "OPUS", false, true},
      {"+ 25 Apr 14:11:00 opus Begin", "BINK CONNECT", "OPUS", false, true},
      {"# 25 Apr 14:11:00 OPUS", "BINK CONNECT", "OPUS", false, true},
      {"+ 25 Apr 14:11:00 OPU", "BINK CONNECT", "OPUS", false, false},
      // Only four characters are compared, so a longer end text never matches.
      {"+ 25 Apr 14:11:00 OPUS-CBCS", "BINK CONNECT", "OPUS-CBCS", false, false},
      // A shorter one matches only a line that ends with it.
      {"+ 25 Apr 14:11:00 OPU", "BINK CONNECT", "OPU", false, true},
      {"+ 25 Apr 14:11:00 OPUS", "BINK CONNECT", "OPU", false, false},
      // An empty start text: the marker alone makes a start line.
      {"#", "", "OPUS", true, false},
      {"# 25 Apr 14:11:00 OPUS Begin", "", "OPUS", true, true},
      {"", "", "OPUS", false, false},
  };
  for (const Case& c : cases) {
    // New settings for each row keep the marker at its default, which the rows expect to be '#'.
    Settings settings;
    settings.logs.opusStartText = c.startText;
    settings.logs.opusEndText = c.endText;
    OpusLineKind kind = classifyOpusLine(c.line, settings);
    EXPECT_EQ(kind.start, c.start) << c.line << " / " << c.startText;
    EXPECT_EQ(kind.end, c.end) << c.line << " / " << c.endText;
  }
}

// The text matches in either case of letters, the marker does not: 'x' is refused although the
// rest of the line fits.
TEST(ClassifyOpusLine, MarkerComparedAsItIs) {
  Settings settings;
  settings.logs.opusStart = 'X';
  settings.logs.opusStartText = "BINK CONNECT";
  EXPECT_TRUE(classifyOpusLine("X 25 Apr 14:10:00 BINK CONNECT", settings).start);
  EXPECT_FALSE(classifyOpusLine("x 25 Apr 14:10:00 BINK CONNECT", settings).start);
}
