/*
 * Holds the text helpers to literal results at their edges; the tests share nothing and can run in
 * any order.
 */
#include "base/text.h"

#include <gtest/gtest.h>

TEST(ReadNumber, FieldsAsTheLogsWriteThem) {
  // A leading blank is skipped but a trailing one makes the field 0, and "ab" is 0 because letters
  // count as digits only after "$".
  struct Case {
    const char* field;
    int value;
  } cases[] = {
      {"07", 7}, {" 5", 5},   {"5 ", 0}, {"", 0},   {"  ", 0}, {"-3", -3},
      {"+4", 4}, {"$1F", 31}, {"ab", 0}, {"1a", 0}, {"-", 0},  {"99999999999", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(readNumber(c.field), c.value) << '"' << c.field << '"';
}

TEST(Piece, ShortensAtTheEndOfTheText) {
  EXPECT_EQ(piece("abcd", 7, 2), "");
  EXPECT_EQ(piece("abcd", 3, 5), "cd");
  EXPECT_EQ(piece("abcd", 1, 2), "ab");
  EXPECT_EQ(piece("abcd", 4, 0), "");
}

// "{" follows "z" directly in ASCII, so it tests the upper end of the range.
TEST(UpperCase, OnlyAsciiLetters) { EXPECT_EQ(upperCase("ab\x82z{"), "AB\x82Z{"); }

TEST(Replicate, ClampsTheCount) {
  EXPECT_EQ(replicate('x', -1), "");
  EXPECT_EQ(replicate('x', 3), "xxx");
  EXPECT_EQ(replicate('x', 300).size(), 255u);
}

TEST(RoundHalfAway, Halves) {
  // The last case is 2^52 + 1, where doubles are 1 apart: adding 0.5 to it would round to the even
  // neighbour, 4503599627370498.
  const struct {
    double value;
    std::int64_t rounded;
  } cases[] = {
      {2.5, 3},
      {-2.5, -3},
      {2.49, 2},
      {0.0, 0},
      {0.5, 1},
      {-0.5, -1},
      {-0.49, 0},
      {0.49999999999999994, 0},  // the last double below a half
      {1e15 + 0.5, 1000000000000001},
      {4503599627370497.0, 4503599627370497},
  };
  for (const auto& c : cases) EXPECT_EQ(roundHalfAway(c.value), c.rounded) << c.value;
}

TEST(TrimTrailingBlanks, BlanksAndTabsAtTheEndOnly) {
  EXPECT_EQ(trimTrailingBlanks("TXT/ \t "), "TXT/");
  EXPECT_EQ(trimTrailingBlanks(" C:\\A B\\"), " C:\\A B\\");
  EXPECT_EQ(trimTrailingBlanks(" \t"), "");
  EXPECT_EQ(trimTrailingBlanks(""), "");
}
