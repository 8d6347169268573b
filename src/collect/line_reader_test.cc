#include "collect/line_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/scratch_directory_test.h"

namespace {

constexpr std::uint16_t kBlock = 32000;

// A scratch file per test, removed with the fixture.
class LineReaderTest : public platform::ScratchDirectoryTest {
 protected:
  std::string write(const std::string& bytes) const { return ScratchDirectoryTest::write("TEST.LOG", bytes); }

  std::vector<char> buffer_ = std::vector<char>(3 * kBlock);
};

// `count` lines of 98 characters and CR LF: 100 bytes each.
std::string filler(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::string(98, static_cast<char>('a' + i % 26)) + "\r\n";
  return text;
}

std::vector<std::string> fillerLines(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back(std::string(98, static_cast<char>('a' + i % 26)));
  return lines;
}

std::string repeat(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

template <typename... More>
std::vector<std::string> concat(std::vector<std::string> lines, More... more) {
  (lines.push_back(more), ...);
  return lines;
}

TEST_F(LineReaderTest, LinesAsDosTextEndsThem) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"empty file", "", {}},
      {"single Ctrl-Z", "\x1a", {}},
      {"no final CR", "a\r\nb", {"a", "b"}},
      {"CR LF at the end", "a\r\n", {"a"}},
      {"empty line between", "a\r\r\nb\r\n", {"a", "", "b"}},
      {"Ctrl-Z ends a short last block", "a\r\nb\x1a", {"a", "b"}},
      {"LF-only ends", "\none\ntwo\n", {"one\ntwo\n"}},
      {"LF-only ends cut to 255", "\n" + repeat("ab\n", 100), {repeat("ab\n", 85)}},
      {"long line cut", std::string(300, 'y') + "\rx\r", {std::string(255, 'y'), "x"}},
      {"line across the block end", filler(319) + std::string(150, 'B') + "\r\n",
       concat(fillerLines(319), std::string(150, 'B'))},
      {"LF opens the new block", filler(319) + std::string(100, 'C') + "\n" + std::string(10, 'D') + "\r\n",
       concat(fillerLines(319), std::string(100, 'C') + std::string(10, 'D'))},
      {"CR LF split by the block end", filler(319) + std::string(99, 'E') + "\r\nF\r\n",
       concat(fillerLines(319), std::string(99, 'E'), "F")},
      {"Ctrl-Z in a full last block", filler(639) + std::string(99, 'G') + "\x1a",
       concat(fillerLines(639), std::string(99, 'G') + "\x1a")},
  };
  // A buffer of three blocks filled by one read gives the same lines.
  for (std::size_t capacity : {std::size_t{kBlock}, std::size_t{3 * kBlock}}) {
    for (const Case& c : cases) {
      LineReader reader;
      ASSERT_EQ(reader.open(write(c.bytes), kBlock, buffer_.data(), capacity), LineReader::Result::Ok) << c.what;
      std::vector<std::string> lines;
      std::string line;
      LineReader::Result code;
      while ((code = reader.readLine(line)) == LineReader::Result::Ok && lines.size() < 1000) lines.push_back(line);
      EXPECT_EQ(code, LineReader::Result::EndOfFile) << c.what << ", " << capacity;
      EXPECT_EQ(lines, c.lines) << c.what << ", " << capacity;
      EXPECT_EQ(reader.readLine(line), LineReader::Result::EndOfFile) << c.what << ", " << capacity;
      reader.close();
    }
  }
}

TEST_F(LineReaderTest, LinesOfAUnixLogEndAtLf) {
  // CR LF, LF, a CR inside a line, a CR LF split by the block boundary.
  const std::string path = write("ab\r\ncd\ne\rf\n" + std::string(4, 'x') + "\r\nlast");
  char buffer[16];
  LineReader reader;
  ASSERT_EQ(reader.open(path, 16, buffer), LineReader::Result::Ok);
  reader.endLinesAtLf(true);
  std::string line;
  for (const char* want : {"ab", "cd", "e\rf", "xxxx", "last"}) {
    ASSERT_EQ(reader.readLine(line), LineReader::Result::Ok) << want;
    EXPECT_EQ(line, want);
  }
  EXPECT_EQ(reader.readLine(line), LineReader::Result::EndOfFile);
}

TEST_F(LineReaderTest, CharactersComeRaw) {
  LineReader reader;
  ASSERT_EQ(reader.open(write("a\r\n"), kBlock, buffer_.data()), LineReader::Result::Ok);
  std::string chars;
  char ch = 0;
  while (reader.readChar(ch) == LineReader::Result::Ok) chars += ch;
  EXPECT_EQ(chars, "a\r\n");
  EXPECT_EQ(reader.readChar(ch), LineReader::Result::EndOfFile);
}

TEST_F(LineReaderTest, OpenAndClose) {
  LineReader reader;
  EXPECT_EQ(reader.open(write("a\r"), 0, buffer_.data()), LineReader::Result::BufferSizeZero);
  reader.close();
  reader.close();
  EXPECT_EQ(reader.seek(0), LineReader::Result::NotOpen);
  EXPECT_EQ(reader.open((dir_ / "MISSING.LOG").string(), kBlock, buffer_.data()), LineReader::Result::FileError);
  EXPECT_EQ(reader.fileError(), 2);
  EXPECT_EQ(reader.seek(0), LineReader::Result::NotOpen);
}

// A failure report gives a result as the DOS reader's code.
TEST_F(LineReaderTest, ResultsAsDosCodes) {
  LineReader reader;
  ASSERT_EQ(reader.open((dir_ / "MISSING.LOG").string(), kBlock, buffer_.data()), LineReader::Result::FileError);
  struct Case {
    LineReader::Result result;
    std::uint16_t code;
  } cases[] = {
      {LineReader::Result::Ok, 0},
      {LineReader::Result::EndOfFile, 65535},
      {LineReader::Result::BeyondEnd, 100},
      {LineReader::Result::NotOpen, 200},
      {LineReader::Result::BufferSizeZero, 12},
      {LineReader::Result::FileError, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(reader.dosCode(c.result), c.code) << c.code;
}

TEST_F(LineReaderTest, SeekResults) {
  struct Case {
    std::size_t fileSize;
    std::uint32_t position;
    LineReader::Result code;
  } cases[] = {
      {100, 100, LineReader::Result::BeyondEnd},     {100, 5000, LineReader::Result::BeyondEnd},
      {64000, 64000, LineReader::Result::EndOfFile}, {64000, 32000, LineReader::Result::Ok},
      {64000, 63999, LineReader::Result::Ok},        {100, 99, LineReader::Result::Ok},
  };
  for (const Case& c : cases) {
    LineReader reader;
    ASSERT_EQ(reader.open(write(std::string(c.fileSize, 'x')), kBlock, buffer_.data()), LineReader::Result::Ok);
    EXPECT_EQ(reader.seek(c.position), c.code) << c.fileSize << " at " << c.position;
    if (c.code == LineReader::Result::Ok) {
      EXPECT_EQ(reader.getPos(), c.position);
    }
  }
}

TEST_F(LineReaderTest, PositionAfterALineResumesAtTheNext) {
  std::string path = write(filler(330) + "last\r\n");
  LineReader reader;
  ASSERT_EQ(reader.open(path, kBlock, buffer_.data()), LineReader::Result::Ok);
  EXPECT_EQ(reader.getPos(), 0u);
  std::string line;
  for (int i = 0; i < 325; ++i) ASSERT_EQ(reader.readLine(line), LineReader::Result::Ok);
  EXPECT_EQ(reader.getPos(), 32499u);  // the LF of line 325 is still unread

  // Resumed by a reader whose buffer takes three blocks at a time.
  LineReader again;
  std::vector<char> other(3 * kBlock);
  ASSERT_EQ(again.open(path, kBlock, other.data(), other.size()), LineReader::Result::Ok);
  ASSERT_EQ(again.seek(reader.getPos()), LineReader::Result::Ok);
  for (int i = 0; i < 5; ++i) ASSERT_EQ(again.readLine(line), LineReader::Result::Ok);
  EXPECT_EQ(line, std::string(98, static_cast<char>('a' + 329 % 26)));
  ASSERT_EQ(again.readLine(line), LineReader::Result::Ok);
  EXPECT_EQ(line, "last");
  // Back into the block already held, and then forward past the end.
  ASSERT_EQ(again.seek(200), LineReader::Result::Ok);
  ASSERT_EQ(again.readLine(line), LineReader::Result::Ok);
  EXPECT_EQ(line, std::string(98, 'c'));
  EXPECT_EQ(again.seek(33006), LineReader::Result::BeyondEnd);
}

// A log that grows while it is read: the read that met its end brought a
// block short of a whole one, and the place still counts its bytes, so that
// a later reader set there goes on with the next line and the one unended.
TEST_F(LineReaderTest, ThePlaceInAFileThatGrowsWhileItIsRead) {
  const std::string path = write("one\r\ntwo\r\nthr");
  LineReader reader;
  ASSERT_EQ(reader.open(path, kBlock, buffer_.data()), LineReader::Result::Ok);
  std::string line;
  ASSERT_EQ(reader.readLine(line), LineReader::Result::Ok);
  ASSERT_EQ(reader.readLine(line), LineReader::Result::Ok);
  EXPECT_FALSE(reader.lastLineUnended());
  const std::uint64_t beforeUnended = reader.position();
  ASSERT_EQ(reader.readLine(line), LineReader::Result::Ok);
  EXPECT_EQ(line, "thr");
  EXPECT_TRUE(reader.lastLineUnended());
  EXPECT_EQ(beforeUnended, 9u);
  std::ofstream(path, std::ios::binary | std::ios::app) << "ee\r\nfour\r\n";
  ASSERT_EQ(reader.readLine(line), LineReader::Result::Ok);
  EXPECT_EQ(line, "ee");
  ASSERT_EQ(reader.readLine(line), LineReader::Result::Ok);
  EXPECT_EQ(line, "four");
  EXPECT_EQ(reader.position(), 22u);  // the LF of "four" is still unread
  ASSERT_EQ(reader.readLine(line), LineReader::Result::EndOfFile);
  EXPECT_EQ(reader.position(), 23u);

  LineReader again;
  ASSERT_EQ(again.open(path, kBlock, buffer_.data()), LineReader::Result::Ok);
  ASSERT_EQ(again.seek(beforeUnended), LineReader::Result::Ok);
  ASSERT_EQ(again.readLine(line), LineReader::Result::Ok);
  EXPECT_EQ(line, "three");
}

}  // namespace
