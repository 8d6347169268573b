#include "collect/line_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/scratch_directory_test.h"
#include "platform/threads_test.h"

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

namespace {

// A log of binkd's shape, every kind of line mixed: starts and ends that
// the filters let through, look-alikes, lines longer than a reader sees and
// than a helper's piece, empty ones, CR LF and LF ends, lines without the
// anchor; Ctrl-Z at the end when asked.
std::string mixedBinkdLog(std::size_t lines, unsigned seed, bool ctrlZ) {
  std::string log;
  unsigned state = seed;
  const auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 0x7FFF;
  };
  for (std::size_t i = 0; i < lines; ++i) {
    const std::string number = std::to_string(next() % 100000);
    std::string line;
    switch (next() % 13) {
      case 0:
        line = "+ 23 Dec 10:00:0" + std::to_string(i % 10) + " [" + number + "] incoming session with h";
        break;
      case 1:
        line = "+ 23 Dec 10:00:01 [" + number + "] outgoing session with h" + number;
        break;
      case 2:
        line = "+ 23 Dec 10:00:02 [" + number + "] done (to x, OK)";
        break;
      case 3:
        line = "  23 Dec 10:00:03 [1] rc(" + number + ")=0";
        break;
      case 4:
        line = "- 23 Dec 10:00:04 [" + number + "] incoming from h";
        break;  // a look-alike
      case 5:
        line = std::string(200 + next() % 200, 'x') + "] done (long";
        break;
      case 6:
        line.clear();
        break;
      case 7:
        line = "no anchor " + number;
        break;
      case 8:
        line = next() % 40 == 0 ? std::string(1500, 'y') + "] done (longer than a piece" : "] d";
        break;
      default:
        line = "- 23 Dec 10:00:05 [" + number + "] addr: 2:5020/" + number;
        break;
    }
    log += line + (next() % 4 == 0 ? "\r\n" : "\n");
  }
  if (ctrlZ) log += '\x1a';
  return log;
}

// What the test's taker makes of a line, read beforehand or in turn.
struct LineTold {
  std::size_t hash;
  bool wide;
  bool narrow;
};

class TellingPreReader final : public LinePreReader {
 public:
  TellingPreReader(const LineFilter& wide, const LineFilter& narrow) : wide_(wide), narrow_(narrow) {}
  LineTold tell(std::string_view line) const {
    return {std::hash<std::string_view>{}(line), wide_.matches(line), narrow_.matches(line)};
  }
  void preRead(std::string_view line, PreRead& out) const override {
    const LineTold told = tell(line);
    std::memcpy(out.bytes, &told, sizeof told);
  }

 private:
  const LineFilter& wide_;
  const LineFilter& narrow_;
};

// Drives a reader as a log pass does and writes down what a reader's
// meaning can depend on: every line that matches the filter in use, offered
// or handed out, where it stood and what became of it, and the count of
// lines at the end. A line that matches not is the no-op it is for a real
// reader, offered or handed out. The taker's choices follow from the lines
// alone.
class Journal final : public LineTaker {
 public:
  Journal(const LineFilter& wide, const LineFilter& narrow, const LineReader& reader, const TellingPreReader& pre)
      : wide_(wide), narrow_(narrow), reader_(reader), pre_(pre) {}
  const LineFilter* filter = nullptr;
  std::uint64_t before = 0;  // lines before the scan in hand
  std::vector<std::string> entries;

  Taken take(std::string_view line, const Offer& where) override {
    LineTold told;
    if (where.preRead != nullptr) {
      std::memcpy(&told, where.preRead->bytes, sizeof told);
    } else {
      told = pre_.tell(line);
    }
    if (!matches(told)) return {true, filter};
    const std::size_t choice = told.hash % 97;
    // Refused, it is handed out next and written down then.
    if (choice == 0) return {};
    note(told, reader_.offeredAt(), before + reader_.passedBeforeOffer());
    if (choice == 1) return {true, nullptr};  // the scan ends there
    return {true, filter};
  }

  // `arm` asks the reader to read in stretches again after each line
  // handed out.
  void run(LineReader& reader, const std::function<void()>& arm) {
    std::string_view line;
    for (;;) {
      before += reader.skipLines(*filter);
      const std::uint64_t at = reader.position();
      if (reader.readLine(line) != LineReader::Result::Ok) break;
      const LineTold told = pre_.tell(line);
      if (matches(told)) note(told, at, before);
      ++before;
      arm();
    }
    entries.push_back("end at line " + std::to_string(before) + " position " + std::to_string(reader.position()));
  }

 private:
  bool matches(const LineTold& told) const { return filter == &wide_ ? told.wide : told.narrow; }
  void note(const LineTold& told, std::uint64_t at, std::uint64_t line) {
    entries.push_back(std::to_string(told.hash) + " at " + std::to_string(at) + " line " + std::to_string(line));
    filter = told.hash % 2 == 0 ? &wide_ : &narrow_;
  }

  const LineFilter& wide_;
  const LineFilter& narrow_;
  const LineReader& reader_;
  const TellingPreReader& pre_;
};

}  // namespace

// Read in stretches on helper threads, the reader offers, hands out and
// counts what it does without, wherever stretches, pieces and blocks cut the
// lines: LF ends with and without a CR, a Ctrl-Z end, lines longer than a
// piece, from the start and after a seek into the middle, with one helper
// and with three; and lines ended at CR, which hold LFs anywhere, some where
// a block begins inside them and the reader drops them.
TEST_F(LineReaderTest, ReadingInStretchesChangesNothingTheReaderTells) {
  if (!platform::threadsStartHere()) GTEST_SKIP() << "no threads start here";
  const LineChunkSizes sizes[] = {{3001, 997}, {50000, 4096}};
  for (const bool unix : {true, false}) {
    for (const unsigned seed : {1u, 2u}) {
      const std::string data = mixedBinkdLog(8000, seed, seed == 2);
      const std::string path = write(data);
      const std::uint64_t middle = data.find('\n', data.size() / 2) + 1;
      for (const bool seekFirst : {false, true}) {
        std::vector<std::string> plain;
        for (int way = 0; way < 5; ++way) {
          LineFilter wide;
          LineFilter narrow;
          ASSERT_TRUE(wide.anchored("] ", {{{0, "io"}, {9, "s"}}, {{0, "dr"}, {2, "n("}}}));
          ASSERT_TRUE(narrow.anchored("] ", {{{0, "io"}, {9, "s"}}}));
          const TellingPreReader pre(wide, narrow);
          LineReader reader;
          Journal journal(wide, narrow, reader, pre);
          wide.takeWith(&journal);
          narrow.takeWith(&journal);
          journal.filter = &wide;
          std::vector<char> buffer(4 * 1000);
          ASSERT_EQ(reader.open(path, 1000, buffer.data(), buffer.size()), LineReader::Result::Ok);
          reader.endLinesAtLf(unix);
          if (seekFirst) {
            ASSERT_EQ(reader.seek(middle), LineReader::Result::Ok);
          }
          // Way 0 reads by itself; the others in stretches of both sizes,
          // with one helper or three.
          const auto arm = [&] {
            if (way != 0) reader.readInParallel(wide, pre, way % 2 == 0 ? 1 : 3, sizes[(way - 1) / 2]);
          };
          arm();
          journal.run(reader, arm);
          if (way == 0) {
            plain = journal.entries;
            ASSERT_GT(plain.size(), 200u);
            continue;
          }
          for (std::size_t k = 0; k < plain.size() && k < journal.entries.size(); ++k)
            ASSERT_EQ(journal.entries[k], plain[k]) << k << " way " << way;
          ASSERT_EQ(journal.entries.size(), plain.size()) << unix << seed << seekFirst << way;
        }
      }
    }
  }
}

// A read that fails on a helper is made again by the reader itself, which
// fails where the lines before it end, as it does without helpers.
TEST_F(LineReaderTest, AReadThatFailsOnAHelperIsTheReadersOwn) {
  if (!platform::threadsStartHere()) GTEST_SKIP() << "no threads start here";
  LineFilter wide;
  ASSERT_TRUE(wide.anchored("] ", {{{0, "d"}, {2, "n"}}}));
  const TellingPreReader pre(wide, wide);
  LineReader reader;
  // Linux's /proc/self/mem opens and fails to read at its start.
  if (reader.open("/proc/self/mem", 1000, buffer_.data(), 4000) != LineReader::Result::Ok) {
    GTEST_SKIP() << "no /proc/self/mem to fail on";
  }
  reader.readInParallel(wide, pre, 2);
  EXPECT_EQ(reader.skipLines(wide), 0u);
  std::string_view line;
  EXPECT_EQ(reader.readLine(line), LineReader::Result::FileError);
  EXPECT_NE(reader.fileError(), 0);
}
