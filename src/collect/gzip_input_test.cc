/*
 * Packs short texts and generated logs as gzip, writes them to scratch files and checks what comes
 * out again. Most tests go through readAll, which runs a LineReader over the file, collects its
 * lines and leaves the DOS code of the final result in code_, so that a normal end can be told
 * from a read fault. The last test calls GzipInput directly, where each expected code depends on
 * the calls made before it.
 */
#include "collect/gzip_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collect/gzip_bytes_test.h"
#include "collect/line_reader.h"
#include "platform/dos_error.h"
#include "platform/scratch_directory_test.h"

namespace {

constexpr std::uint16_t kBlock = 32000;

class GzipInputTest : public platform::ScratchDirectoryTest {
 protected:
  // The lines of `bytes` written as TEST.LOG.1.gz, read through the line
  // reader until it reports anything but a line.
  LineReader::Result readAll(const std::string& bytes, std::vector<std::string>& lines) {
    const std::string name = write("TEST.LOG.1.gz", bytes);
    LineReader reader;
    EXPECT_EQ(reader.open(name, kBlock, buffer_.data(), buffer_.size(), LineReader::Compression::Gzip),
              LineReader::Result::Ok);
    std::string line;
    LineReader::Result result;
    while ((result = reader.readLine(line)) == LineReader::Result::Ok) lines.push_back(line);
    code_ = reader.dosCode(result);
    reader.close();
    return result;
  }

  // Four blocks, 128000 bytes: the reader fills them with one read and then hands them out block
  // by block.
  std::vector<char> buffer_ = std::vector<char>(4 * kBlock);
  int code_ = 0;
};

// 100-byte lines: "line 00000" and so on, padded, with CR LF.
std::string numberedLines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    // Adding 100000 and dropping the first digit keeps leading zeros: 7 becomes 100007, then
    // "00007". Numbers repeat from 100000 lines on.
    std::string line = "line " + std::to_string(100000 + i).substr(1);
    line.resize(98, '.');
    text += line + "\r\n";
  }
  return text;
}

TEST_F(GzipInputTest, LinesOfTheTextInside) {
  // Members are joined before lines are split, so "b" and "c" make one line. The Ctrl-Z goes
  // because its 5 bytes are a short block.
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"two lines", gzipBytes("a\r\nb\r\n"), {"a", "b"}},
      {"no final CR", gzipBytes("a\r\nb"), {"a", "b"}},
      {"Ctrl-Z at the end", gzipBytes("a\r\nb\x1a"), {"a", "b"}},
      {"nothing inside", gzipBytes(""), {}},
      {"two members, as cat a.gz b.gz makes", gzipBytes("a\r\nb") + gzipBytes("c\r\n"), {"a", "bc"}},
      {"an empty member between", gzipBytes("a\r\n") + gzipBytes("") + gzipBytes("b\r\n"), {"a", "b"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    EXPECT_EQ(readAll(c.bytes, lines), LineReader::Result::EndOfFile) << c.what;
    EXPECT_EQ(lines, c.lines) << c.what;
  }
}

TEST_F(GzipInputTest, ALogFarLargerThanTheBufferComesOutWhole) {
  // 40000 lines of 100 bytes: 4 MB inside, many reads of the line reader.
  std::vector<std::string> lines;
  EXPECT_EQ(readAll(gzipBytes(numberedLines(40000)), lines), LineReader::Result::EndOfFile);
  // A wrong count must stop the test here, or the indexes below could run past the end.
  ASSERT_EQ(lines.size(), 40000u);
  EXPECT_EQ(lines[0].substr(0, 10), "line 00000");
  // With full reads this line ends at byte 3200000, exactly where the 25th read ends.
  EXPECT_EQ(lines[31999].substr(0, 10), "line 31999");
  EXPECT_EQ(lines[39999].substr(0, 10), "line 39999");
}

TEST_F(GzipInputTest, DamagedOrCutShortIsAReadFault) {
  const std::string whole = gzipBytes(numberedLines(3000));
  std::string damaged = whole;
  // Bytes in the middle of the deflate data; the check sum at the end would
  // catch what the decoder itself lets pass.
  for (std::size_t i = damaged.size() / 2; i < damaged.size() / 2 + 8; ++i) damaged[i] = static_cast<char>(~damaged[i]);
  std::string badCheck = whole;
  // A gzip member ends in a 4-byte check sum and a 4-byte length, so this changes the check sum
  // alone.
  badCheck[badCheck.size() - 8] = static_cast<char>(~badCheck[badCheck.size() - 8]);
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"not gzip at all", "a\r\nb\r\n"},
      {"damaged in the middle", damaged},
      {"wrong check sum", badCheck},
      {"cut short", whole.substr(0, whole.size() / 2)},
      {"cut before the trailer", whole.substr(0, whole.size() - 4)},
      {"something not gzip after a member", whole + "garbage"},
  };
  for (const auto& c : cases) {
    // Not compared: lines may have been handed out before the fault was met.
    std::vector<std::string> lines;
    EXPECT_EQ(readAll(c.bytes, lines), LineReader::Result::FileError) << c.what;
    EXPECT_EQ(code_, 30) << c.what;
    EXPECT_EQ(platform::lastDosError().code, 30) << c.what;
    EXPECT_EQ(platform::lastDosError().errorClass, platform::dos_class::kBadFormat) << c.what;
  }
}

TEST_F(GzipInputTest, TheFaultStaysAndThereIsNoSeeking) {
  std::string bytes = gzipBytes("a\r\n");
  GzipInput input;
  // Opening does not look at the content; the first read reports it.
  ASSERT_EQ(input.open(write("T.gz", "not gzip")), 0);
  char buffer[16];
  // Not 0, so that the check below shows a failed read sets it.
  std::size_t got = 1;
  EXPECT_EQ(input.read(buffer, sizeof buffer, got), 30);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(input.read(buffer, sizeof buffer, got), 30);
  EXPECT_EQ(input.close(), 0);
  EXPECT_EQ(input.close(), 103);
  EXPECT_EQ(input.read(buffer, sizeof buffer, got), 103);

  // The same object opens again, and the earlier fault is gone.
  ASSERT_EQ(input.open(write("U.gz", bytes)), 0);
  EXPECT_EQ(input.seek(0), 25);
  // The refused seek has not moved the input: the text still comes from its start.
  EXPECT_EQ(input.read(buffer, sizeof buffer, got), 0);
  EXPECT_EQ(std::string(buffer, got), "a\r\n");
  EXPECT_EQ(input.read(buffer, sizeof buffer, got), 0);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(input.open(path("missing.gz")), 2);
}

}  // namespace
