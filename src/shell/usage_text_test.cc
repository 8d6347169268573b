#include "shell/usage_text.h"

#include <gtest/gtest.h>

#include <string>

// The kinds' names come from their rows: each line stays plain ASCII and
// within 79 columns, and the names are those of the kinds a run reads.
TEST(UsageText, LinesOfPlainAsciiWithin79Columns) {
  const std::string_view text = usageText();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line = text.substr(start, end - start);
    EXPECT_LE(line.size(), 79u) << line;
    for (char c : line) EXPECT_TRUE(c >= ' ' && c <= '~') << line;
    start = end + 1;
  }
}

TEST(UsageText, NamesTheKindsARunReads) {
  const std::string text(usageText());
  for (const char* named : {"(QuickBBS, Remote Access or OPUS, with the mailer\nFrontDoor, Binkley or binkd)",
                            "CONFIG.BBS (QuickBBS) or CONFIG.RA (Remote\n        Access)",
                            "the FrontDoor, Binkley or binkd log, the OPUS\n", "TIMELOG.OPS (OPUS activity)",
                            "HBAR.ASC and HBAR.ANS", "HBARMAIL.ASC and HBARMAIL.ANS (.BBS and .GBS on OPUS)."}) {
    EXPECT_NE(text.find(named), std::string::npos) << named;
  }
  // D'Bridge has a row but no reader yet.
  EXPECT_EQ(text.find("Bridge"), std::string::npos);
}
