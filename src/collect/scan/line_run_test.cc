/*
 * Checks which lines belong to a run and how a reader passes over a whole run in one call. The
 * first test asks about single lines; the others write a small log to a scratch file, open it with
 * a buffer of their own and mix `readLine` with `skipRun`. A run is skipped within the block
 * already in the buffer, so the reader tests first read the `#` line, which loads the block and
 * leaves the reader just before the run.
 */
#include "collect/scan/line_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "collect/line_reader.h"
#include "platform/scratch_directory_test.h"

namespace {

// Column 18 counts from 0: the marker and its blank take 2 characters, the day and month with a
// blank 7, the time with a blank 9.
const LineRun kOpusEnds(18, "OPUS", '#');

TEST(LineRunTest, HoldsForCertainLinesOnly) {
  struct Case {
    const char* line;
    bool holds;
  } cases[] = {
      {"+ 25 Apr 14:11:00 OPUS Begin", true},  {"  25 Apr 14:11:00 opus", true},  // 22 characters, any case
      {"  25 Apr 14:11:00 OPU", false},                                           // too short to hold the text
      {"# 25 Apr 14:11:00 OPUS Begin", false},                                    // may be a start line
      {"+ 25 Apr 14:11:00 BINK Begin", false}, {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(kOpusEnds.holds(c.line), c.holds) << c.line;
}

class LineRunReaderTest : public platform::ScratchDirectoryTest {
 protected:
  std::string write(const std::string& bytes) const { return ScratchDirectoryTest::write("TEST.LOG", bytes); }
  // As large as the block size handed to `open`, so a full block fits.
  std::vector<char> buffer_ = std::vector<char>(32000);
};

TEST_F(LineRunReaderTest, PassesOverTheRunAndHandsOutItsLast) {
  LineReader reader;
  ASSERT_EQ(reader.open(write("# 25 Apr 14:10:00 BINK CONNECT\r\n"
                              "+ 25 Apr 14:11:00 OPUS Begin\r\n"
                              "+ 25 Apr 14:12:00 Opus menu\r\n"
                              "  25 Apr 14:30:00 OPUS End\r\n"
                              "+ 25 Apr 14:30:05 BINK Begin\r\n"),
                        32000, buffer_.data()),
            LineReader::Result::Ok);
  std::string_view line;
  std::string_view last;
  EXPECT_EQ(reader.skipRun(kOpusEnds, last), 0u);  // nothing before the first block is read
  ASSERT_EQ(reader.readLine(line), LineReader::Result::Ok);
  // Three lines hold, whatever their case; the BINK line ends the run and must still be the next
  // one read.
  EXPECT_EQ(reader.skipRun(kOpusEnds, last), 3u);
  EXPECT_EQ(last, "  25 Apr 14:30:00 OPUS End");
  ASSERT_EQ(reader.readLine(line), LineReader::Result::Ok);
  EXPECT_EQ(line, "+ 25 Apr 14:30:05 BINK Begin");
  EXPECT_EQ(reader.readLine(line), LineReader::Result::EndOfFile);
}

TEST_F(LineRunReaderTest, UndoGoesBackToTheRunsStart) {
  LineReader reader;
  ASSERT_EQ(reader.open(write("# 25 Apr 14:10:00 BINK CONNECT\r\n"
                              "+ 25 Apr 14:11:00 OPUS Begin\r\n"
                              "+ 25 Apr 14:30:00 OPUS End\r\n"),
                        32000, buffer_.data()),
            LineReader::Result::Ok);
  std::string_view line;
  ASSERT_EQ(reader.readLine(line), LineReader::Result::Ok);
  std::string_view last;
  EXPECT_EQ(reader.skipRun(kOpusEnds, last), 2u);
  // Without this the next read would meet the end of the file, as the run takes in the last line.
  reader.undoRun();
  ASSERT_EQ(reader.readLine(line), LineReader::Result::Ok);
  EXPECT_EQ(line, "+ 25 Apr 14:11:00 OPUS Begin");
}

TEST_F(LineRunReaderTest, StopsBeforeALineThatCrossesTheBlock) {
  // A start line, 318 lines of 100 bytes, then a line that runs into the
  // second block.
  std::string text = "# 25 Apr 14:10:00 BINK " + std::string(75, 'z') + "\r\n";
  for (int i = 0; i < 318; ++i) text += "+ 25 Apr 14:11:00 OPUS " + std::string(75, 'x') + "\r\n";
  // The lines so far fill 319 * 100 = 31900 bytes; this one takes 23 + 200 + 2 = 225 and ends at
  // 32125, past 32000. Its text holds like the others, so it is the block's end that stops the
  // run.
  text += "+ 25 Apr 14:11:00 OPUS " + std::string(200, 'y') + "\r\n";
  LineReader reader;
  ASSERT_EQ(reader.open(write(text), 32000, buffer_.data()), LineReader::Result::Ok);
  std::string_view line;
  ASSERT_EQ(reader.readLine(line), LineReader::Result::Ok);
  std::string_view last;
  EXPECT_EQ(reader.skipRun(kOpusEnds, last), 318u);
  EXPECT_EQ(reader.skipRun(kOpusEnds, last), 0u);
  ASSERT_EQ(reader.readLine(line), LineReader::Result::Ok);
  // Both parts joined, without the line end: 23 + 200.
  EXPECT_EQ(line.size(), 223u);
}

}  // namespace
