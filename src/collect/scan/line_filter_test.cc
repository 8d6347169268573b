#include "collect/scan/line_filter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "collect/line_reader.h"
#include "platform/scratch_directory_test.h"

namespace {

LineFilter binkleyLike() {
  LineFilter filter;
  LineFilter::Pattern start;
  start.exact(0, '#').text(18, "BINK CONNECT");
  LineFilter::Pattern end;
  end.exact(0, '*').text(18, "BINK END");
  EXPECT_TRUE(filter.add(start));
  EXPECT_TRUE(filter.add(end));
  return filter;
}

TEST(LineFilterTest, MatchesLinesByTheirProbes) {
  LineFilter filter = binkleyLike();
  struct Case {
    const char* line;
    bool matches;
  } cases[] = {
      {"# 27 Jan 10:50:12 BINK Connect 2400", true},  // 'n' at 25 upper-cased
      {"# 27 Jan 10:50:12 BINK CONNECT", true},
      {"* 27 Jan 11:02:00 BINK End of connection", true},  // 'd' at 25
      {"+ 27 Jan 10:50:12 BINK Connect 2400", false},      // marker
      {"# 27 Jan 10:50:12 BINK CPS: 100", false},          // 'S' at 25
      {"# 27 Jan 10:50:12 BINK", false},                   // too short for position 25
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(filter.matches(c.line), c.matches) << c.line;
}

TEST(LineFilterTest, PatternsNoLineCanHold) {
  struct Case {
    const char* what;
    LineFilter::Pattern pattern;
    bool everything;
  } cases[] = {
      {"no probe: every line", LineFilter::Pattern(), true},
      {"beyond 255 characters", LineFilter::Pattern().text(250, "BINK CONNECT"), false},
      {"a CR inside a line", LineFilter::Pattern().exact(0, '\r'), false},
      {"lower case after upper-casing", LineFilter::Pattern().text(18, "x"), false},
  };
  for (const Case& c : cases) {
    LineFilter filter;
    ASSERT_TRUE(filter.add(c.pattern));
    EXPECT_EQ(filter.matchesEverything(), c.everything) << c.what;
    EXPECT_EQ(filter.matches(std::string(300, 'x')), c.everything) << c.what;
  }
}

TEST(LineFilterTest, FullFilterRefusesMore) {
  LineFilter filter;
  for (std::size_t i = 0; i < LineFilter::kMaxPatterns; ++i)
    EXPECT_TRUE(filter.add(LineFilter::Pattern().exact(0, 'a')));
  EXPECT_FALSE(filter.add(LineFilter::Pattern().exact(0, 'b')));
  EXPECT_FALSE(filter.matches("b"));
}

// Twenty-character lines with CR LF: line k has its CR at 22k + 20.
std::string plain(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "abcdefghijklmnopqrst\r\n";
  return text;
}

TEST(LineFilterTest, MaskedDifferingAndTwoProbesElsewhere) {
  LineFilter filter;
  LineFilter::Pattern events;  // '(' ',' 'i' and five more at 5, ']' at 1
  events.masked(5, 'm', 0x45).exact(1, ']');
  LineFilter::Pattern neither;  // no ']' at 1 or at 2
  neither.differs(1, ']').differs(2, ']');
  ASSERT_TRUE(filter.add(events));
  ASSERT_TRUE(filter.add(neither));
  struct Case {
    const char* line;
    bool matches;
  } cases[] =
      {
          {"1] ..(", true},  {"1] ..,", true},  {"1] ..i", true},  {"1] ..m", true},
          {"1] ..o", false}, {"1] ..n", false}, {"12] .i", false}, {"12] .o", false},
          {"123] x", true},  {"x", true},       {"1]", false},  // too short for the sixth character, and a ']' at 1
      };
  for (const Case& c : cases) EXPECT_EQ(filter.matches(c.line), c.matches) << c.line;
  // The vector scans agree, for lines ended by LF.
  std::string data;
  for (int n = 0; n < 12; ++n) data += std::string("12] ") + std::string(60, 'o') + "\n";
  const std::string hit = "1] ..(" + std::string(40, 'x') + "\n";
  for (auto vectors : {LineFilter::Vectors::Widest, LineFilter::Vectors::Baseline, LineFilter::Vectors::Portable}) {
    std::size_t stop = 99;
    const std::string text = data + hit + data;
    EXPECT_EQ(filter.scan(text.data(), text.size(), stop, vectors, '\n'), 12u);
    EXPECT_EQ(stop, data.size());
  }
}

TEST(LineFilterTest, ScanStopsBeforeTheFirstLineThatMayMatch) {
  struct Case {
    const char* what;
    LineFilter filter;
    std::string data;
    std::size_t lines;
    std::size_t stop;
  } cases[] = {
      // The CR of line 9 is at 218: the reader's position is then 219, on the LF.
      {"marker after ten lines", binkleyLike(), plain(10) + "# 27 Jan 10:50:12 BINK connect 2400\r\n" + plain(10), 10,
       219},
      {"first line", binkleyLike(), "# 27 Jan 10:50:12 BINK CONNECT 2400\r\n" + plain(10), 0, 0},
      {"first line after an LF", binkleyLike(), "\n# 27 Jan 10:50:12 BINK CONNECT 2400\r\n" + plain(10), 0, 0},
      {"lines that only look alike", binkleyLike(),
       plain(2) + "# 27 Jan 10:50:12 BINK CPS: 100\r\n" + "+ 27 Jan 10:50:12 BINK Connect 2400\r\n" +
           "* 27 Jan 10:50:12 BINK END\r\n" + plain(10),
       // 44 + 33 + 37 bytes: the END line begins at 114, after the CR at 112
       4, 113},
      // Nothing matches: the windows of 64 bytes reach to 384, and the last
      // CR before that is the one of line 16, at 372.
      {"no pattern at all", LineFilter(), plain(20), 17, 373},
  };
  for (const Case& c : cases) {
    for (auto vectors : {LineFilter::Vectors::Widest, LineFilter::Vectors::Baseline, LineFilter::Vectors::Portable}) {
      std::size_t stop = 99;
      EXPECT_EQ(c.filter.scan(c.data.data(), c.data.size(), stop, vectors), c.lines) << c.what;
      EXPECT_EQ(stop, c.stop) << c.what;
    }
  }
}

TEST(LineFilterTest, ScanWantsRoomForItsProbes) {
  // 27 bytes: not even the first window of 64 bytes has room for a probe
  // at position 25.
  std::string data = plain(1) + "+ x\r\n";
  std::size_t stop = 99;
  EXPECT_EQ(binkleyLike().scan(data.data(), data.size(), stop), 0u);
  EXPECT_EQ(stop, 0u);
}

// A log of every shape a line can take: markers and texts that match or only
// nearly, CR alone, LF inside and after CR, long lines, empty lines.
std::string mixedLog(std::size_t bytes) {
  static const char* const shapes[] = {
      "# 27 Jan 10:50:12 BINK CONNECT 2400\r\n",
      "# 27 Jan 10:50:12 BINK Connect 9600\r\n",
      "# 27 Jan 10:50:12 BINK CPS: 1234\r\n",
      "* 27 Jan 10:50:12 BINK End of connection\r\n",
      "* 27 Jan 10:50:12 BINK Sent-Z A.MO0\r\n",
      "+ 27 Jan 10:50:12 BINK Connect 2400\r\n",
      "  27 Jan 10:50:12 BINK Waiting\r\n",
      "\r\n",
      "# short\r\n",
      "#\r",
      "\n# 27 Jan 10:50:12 BINK CONNECT\r",
      "x\ny\r\n",
      "# 27 Jan 10:50:12 BINK END\r",
      "*\r\n",
  };
  std::uint64_t state = 7;
  auto next = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::size_t>(state >> 33);
  };
  std::string text;
  while (text.size() < bytes) {
    std::size_t pick = next() % 40;
    if (pick < 14) {
      text += shapes[pick];
    } else if (pick == 14) {
      text += "# 27 Jan 10:50:12 BINK " + std::string(300 + next() % 100, 'L') + "\r\n";
    } else {
      text += "+ 27 Jan 10:50:12 BINK Outbound scan\r\n";
    }
  }
  return text;
}

// Lines as the line reader delivers them from a buffer: CR ends a line, an
// LF that opens one is dropped, 255 characters at most.
std::vector<std::string> splitLines(const std::string& data, std::size_t end) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < end) {
    std::size_t cr = data.find('\r', at);
    std::string line = data.substr(at, cr - at);
    if (!line.empty() && line[0] == '\n') line.erase(0, 1);
    lines.push_back(line.substr(0, 255));
    at = cr + 1;
  }
  return lines;
}

// Walks `data` as the line reader does: a scan, then the line at its stop
// read as usual. Each line a scan passes over goes to `passed`, the line at
// each stop to `atStop`; returns how many lines the scans passed over.
std::size_t walkScans(const LineFilter& filter, const std::string& data, LineFilter::Vectors vectors,
                      const std::function<void(const std::string&)>& passed,
                      const std::function<void(const std::vector<std::string>&)>& atStop) {
  std::size_t at = 0;
  std::size_t skipped = 0;
  while (at < data.size()) {
    std::size_t stop = 0;
    const std::size_t lines = filter.scan(data.data() + at, data.size() - at, stop, vectors);
    const std::vector<std::string> over = splitLines(data.substr(at), stop);
    EXPECT_EQ(over.size(), lines);
    EXPECT_TRUE(stop == 0 || data[at + stop - 1] == '\r');
    for (const std::string& line : over) passed(line);
    skipped += lines;
    const std::size_t cr = data.find('\r', at + stop);
    if (cr == std::string::npos) break;
    atStop(splitLines(data.substr(at + stop), cr + 1 - at - stop));
    at = cr + 1;
  }
  return skipped;
}

// Binkley's two patterns, and four whose first probes are markers at the
// line's start as FrontDoor's are, one of them a marker alone.
TEST(LineFilterTest, ScanPassesOverNoLineThatMatches) {
  const std::string data = mixedLog(20000);
  LineFilter fourMarkers = binkleyLike();
  ASSERT_TRUE(fourMarkers.add(LineFilter::Pattern().exact(0, '+').text(18, "BINK CPS")));
  ASSERT_TRUE(fourMarkers.add(LineFilter::Pattern().exact(0, ' ')));
  for (const LineFilter& filter : {binkleyLike(), fourMarkers}) {
    for (auto vectors : {LineFilter::Vectors::Widest, LineFilter::Vectors::Baseline, LineFilter::Vectors::Portable}) {
      const std::size_t skipped = walkScans(
          filter, data, vectors, [&](const std::string& line) { EXPECT_FALSE(filter.matches(line)) << line; },
          [](const std::vector<std::string>&) {});
      EXPECT_GT(skipped, 100u);
    }
  }
}

// Five patterns or more whose probes lie far into the lines are tested line
// by line by the widest scan, each line as `matches` tests it: a probe
// beyond a short line's end holds where it wants a byte not there. The
// others test the bytes after such a line.
TEST(LineFilterTest, ScanOfManyPatternsPassesOverNoLineThatMatches) {
  const std::string data = mixedLog(20000);
  LineFilter filter = binkleyLike();
  LineFilter::Pattern shortMarker;  // '#' and no ':' at 11: "# short", "#"
  shortMarker.exact(0, '#').differs(11, ':');
  ASSERT_TRUE(filter.add(shortMarker));
  // Two that no line of the log holds.
  ASSERT_TRUE(filter.add(LineFilter::Pattern().exact(0, '\x01')));
  ASSERT_TRUE(filter.add(LineFilter::Pattern().exact(0, '\x02')));
  // Only the line-by-line scan of AVX2 knows where a short line ends; the
  // others may read a probe beyond it in the next line's bytes (no reader's
  // pattern needs a short line: binkd's one "differs" probe lies beyond the
  // head of every line that can matter).
#if defined(__x86_64__) || defined(__i386__)
  const bool exact = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
#else
  const bool exact = false;
#endif
  // The next line's ':' stands where position 11 of "#" would be.
  const std::string shortFirst = "#\r\nabcdefgh:" + std::string(60, 'x') + "\r\n" + plain(10);
  std::size_t firstStop = 99;
  if (exact) {
    EXPECT_EQ(filter.scan(shortFirst.data(), shortFirst.size(), firstStop), 0u);
    EXPECT_EQ(firstStop, 0u);
  }
  for (auto vectors : {LineFilter::Vectors::Widest, LineFilter::Vectors::Baseline, LineFilter::Vectors::Portable}) {
    const bool lineByLine = exact && vectors == LineFilter::Vectors::Widest;
    std::size_t stoppedAtShort = 0;
    const std::size_t skipped = walkScans(
        filter, data, vectors,
        [&](const std::string& line) {
          if (lineByLine || line.size() > 11) {
            EXPECT_FALSE(filter.matches(line)) << line;
          }
        },
        [&](const std::vector<std::string>& next) {
          if (next.size() == 1 && !next[0].empty() && next[0].size() <= 11 && next[0][0] == '#') ++stoppedAtShort;
        });
    EXPECT_GT(skipped, 100u);
    if (lineByLine) {
      EXPECT_GT(stoppedAtShort, 10u);
    }
  }
}

// binkd's shape: for each of two widths, a ']' and a sixth character in the
// class, and a third pattern for lines with a ']' at neither place. The
// scans work that third one out from the other two's results: they must pass
// over exactly what the same patterns do when tested one by one (a fourth
// pattern that no line holds keeps the scans to that way).
TEST(LineFilterTest, ThirdPatternOfNeitherProbeScansAsItsOwn) {
  const auto binkdLike = [](bool plainWay) {
    LineFilter filter;
    LineFilter::Pattern narrow;  // ']' at 1, class at 5
    narrow.masked(5, 'm', 0x45).exact(1, ']');
    LineFilter::Pattern wide;  // ']' at 2, class at 6
    wide.masked(6, 'm', 0x45).exact(2, ']');
    LineFilter::Pattern neither;
    neither.differs(1, ']').differs(2, ']');
    EXPECT_TRUE(filter.add(narrow));
    EXPECT_TRUE(filter.add(wide));
    EXPECT_TRUE(filter.add(neither));
    if (plainWay) {
      EXPECT_TRUE(filter.add(LineFilter::Pattern().exact(0, '\x01')));
    }
    return filter;
  };
  static const char* const shapes[] = {
      "1] ..incoming\n",
      "1] ..outgoing\r\n",
      "1] ..done (\n",
      "1] ..other\n",
      "1] ..nothing\n",
      "12] .incoming\n",
      "12] .done (\n",
      "12] .other\n",
      "12] .ooo\n",
      "123] x\n",
      "\n",
      "1] ..(\n",
      "12] .,\n",
      "]] ..i\n",
      "1]] .o\n",
  };
  std::uint64_t state = 11;
  std::string data;
  while (data.size() < 20000) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const std::size_t pick = static_cast<std::size_t>(state >> 33) % 60;
    data += pick < 15   ? shapes[pick]
            : pick < 58 ? "1] ..ooooooooooooooooooooooooo\n"
                        : "12] .xxxxxxxxxxxxxxxxxxxxxxxx\n";
  }
  const LineFilter shaped = binkdLike(false);
  const LineFilter plainWay = binkdLike(true);
  for (auto vectors : {LineFilter::Vectors::Widest, LineFilter::Vectors::Baseline, LineFilter::Vectors::Portable}) {
    std::size_t at = 0;
    std::size_t skipped = 0;
    while (at < data.size()) {
      std::size_t stop = 0;
      std::size_t plainStop = 0;
      const std::size_t lines = shaped.scan(data.data() + at, data.size() - at, stop, vectors, '\n');
      ASSERT_EQ(plainWay.scan(data.data() + at, data.size() - at, plainStop, vectors, '\n'), lines);
      ASSERT_EQ(stop, plainStop);
      std::size_t from = at;
      for (std::size_t k = 0; k < lines; ++k) {
        const std::size_t lf = data.find('\n', from);
        std::string line = data.substr(from, lf - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A line too short for the probes is tested on the bytes after it
        // (the next line's), by either way alike.
        if (line.size() > 6) {
          ASSERT_FALSE(shaped.matches(line)) << line;
        }
        from = lf + 1;
      }
      ASSERT_EQ(from, at + stop);
      skipped += lines;
      const std::size_t lf = data.find('\n', at + stop);
      if (lf == std::string::npos) break;
      at = lf + 1;
    }
    EXPECT_GT(skipped, 200u);
  }
}

using LineReaderSkipTest = platform::ScratchDirectoryTest;

TEST_F(LineReaderSkipTest, SkippedLinesAreLinesThatCannotMatter) {
  const std::string path = (dir_ / "TEST.LOG").string();
  const std::string data = mixedLog(200000);
  std::ofstream(path, std::ios::binary) << data;
  const LineFilter filter = binkleyLike();

  std::vector<char> buffer(32000);
  LineReader reader;
  ASSERT_EQ(reader.open(path, 32000, buffer.data()), LineReader::Result::Ok);
  std::vector<std::string> all;
  std::string line;
  while (reader.readLine(line) == LineReader::Result::Ok) all.push_back(line);
  reader.close();

  ASSERT_EQ(reader.open(path, 32000, buffer.data()), LineReader::Result::Ok);
  std::size_t index = 0;
  std::size_t skipped = 0;
  std::string_view view;
  for (;;) {
    const std::uint32_t lines = reader.skipLines(filter);
    for (std::uint32_t k = 0; k < lines; ++k) {
      ASSERT_LT(index, all.size());
      ASSERT_FALSE(filter.matches(all[index])) << all[index];
      ++index;
    }
    skipped += lines;
    if (reader.readLine(view) != LineReader::Result::Ok) break;
    ASSERT_LT(index, all.size());
    ASSERT_EQ(view, all[index]);
    ++index;
  }
  EXPECT_EQ(index, all.size());
  EXPECT_GT(skipped, all.size() / 2);
}

// binkd's form: "] " and a text told by bytes at places after it.
LineFilter binkdAnchored() {
  LineFilter filter;
  EXPECT_TRUE(filter.anchored("] ", {{{0, "io"}, {9, "s"}}, {{0, "s"}, {9, "i"}}, {{0, "dgpr"}, {2, "nto("}}}));
  return filter;
}

TEST(LineFilterTest, AnchoredMatchesTheTextsAfterTheAnchorAnywhere) {
  const LineFilter filter = binkdAnchored();
  const struct {
    std::string line;
    bool matches;
  } cases[] = {
      {"+ 23 Dec 10:00:00 [7] incoming session with 1.2.3.4", true},
      {"[1234567890] outgoing session with", true},
      {"] session with 127.0.0.1", true},
      {"] session closed, quitting...", false},  // 'l' at 9
      {"] incoming from 192.0.2.17", false},     // 'f' at 9
      {"] incoming", false},                     // nothing at 9
      {"] done (", true},
      {"] don", true},
      {"] do", false},  // nothing at 2
      {"] rc(5)=0", true},
      {"] rcvd: x.pkt", false},
      {"] got signal #15.", true},
      {"] process 5 exited by signal 9", true},
      {"] pwd protected", false},
      {"]done (", false},  // no blank
      {"x] dont] ", true},
      {"] xyz ] done", true},  // the second anchor
      {"", false},
      {"]", false},
      {"] ", false},
      {"] \x84one", false},
      {"] DONE", false},
      {std::string(252, 'x') + "] done", false},  // 'n' beyond the 255 characters of a line
      {std::string(248, 'x') + "] don", true},
  };
  for (const auto& c : cases) EXPECT_EQ(filter.matches(c.line), c.matches) << c.line;
}

TEST(LineFilterTest, AnchoredRefusesWhatItCannotTest) {
  const struct {
    const char* what;
    bool patternFirst;
    std::string anchor;
    std::size_t offset;
    std::string bytes;
  } cases[] = {
      {"an anchor of one byte", false, "]", 0, "d"},
      {"a line end in the anchor", false, "]\n", 0, "d"},
      {"a probe 16 bytes on", false, "] ", 16, "d"},
      {"a probe of no byte", false, "] ", 0, ""},
      {"a probe of a byte from 0x80", false, "] ", 0, "d\x84"},
      {"a filter with a pattern", true, "] ", 0, "d"},
  };
  for (const auto& c : cases) {
    LineFilter filter;
    if (c.patternFirst) {
      ASSERT_TRUE(filter.add(LineFilter::Pattern().exact(0, 'a')));
    }
    EXPECT_FALSE(filter.anchored(c.anchor, {{{c.offset, c.bytes}}})) << c.what;
  }
  LineFilter four;
  EXPECT_FALSE(four.anchored("] ", {{{0, "a"}}, {{0, "b"}}, {{0, "c"}}, {{0, "d"}}}));
  LineFilter full;
  ASSERT_TRUE(full.anchored("] ", {{{0, "a"}}}));
  EXPECT_FALSE(full.add(LineFilter::Pattern().exact(0, 'a')));
  EXPECT_FALSE(full.anchored("] ", {{{0, "a"}}}));
}

// The lines of `data` before `stop`, as a reader delivers them: ended at
// `lineEnd`, an LF after a CR end or a CR before an LF end dropped.
std::vector<std::string> linesBefore(const std::string& data, std::size_t stop, char lineEnd) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < stop) {
    const std::size_t end = data.find(lineEnd, from);
    std::string line = data.substr(from, end - from);
    if (lineEnd == '\r' && !line.empty() && line.front() == '\n') line.erase(0, 1);
    if (lineEnd == '\n' && !line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    from = end + 1;
  }
  return lines;
}

// Tricky lines one after another: short ones, anchors at a line's end with
// the text in the next line, texts of one byte short, lines of every length
// so that lines end at every place of the scan's blocks and at the end of
// the data, both line ends.
TEST(LineFilterTest, AnchoredScanPassesOverNoLineThatMatches) {
  const std::string pieces[] = {"] done (",
                                "] do",
                                "]",
                                "] ",
                                "] d",
                                "x] don",
                                "] rcvd: x",
                                "] rc(5)=0",
                                "] incoming from 1.2",
                                "] incoming session",
                                "] sess",
                                "] session with",
                                "",
                                "addr: 2:1/2",
                                "] pwd",
                                "] got sig",
                                "] sent: x",
                                "] pro"};
  const LineFilter filter = binkdAnchored();
  for (const char lineEnd : {'\n', '\r'}) {
    std::string data;
    std::uint64_t random = 7;
    const auto next = [&random](std::uint64_t below) {
      random = random * 6364136223846793005u + 1442695040888963407u;
      return (random >> 33) % below;
    };
    while (data.size() < 40000) {
      const std::string& piece = pieces[next(std::size(pieces))];
      // Mostly lines that match nothing, so that there is much to pass over.
      const bool plainLine = next(4) != 0;
      std::string line = std::string(next(70), plainLine ? 'y' : ' ') + (plainLine ? "] addr" : piece);
      if (next(3) == 0) line += std::string(next(40), 'z');
      data += line + (lineEnd == '\n' ? (next(3) == 0 ? "\r\n" : "\n") : (next(3) == 0 ? "\r" : "\r\n"));
    }
    for (auto vectors : {LineFilter::Vectors::Widest, LineFilter::Vectors::Baseline, LineFilter::Vectors::Portable}) {
      // Each start from every place of a block.
      for (std::size_t shift = 0; shift < 64; shift += 7) {
        std::size_t at = data.find(lineEnd, shift) + 1;
        std::size_t skipped = 0;
        std::size_t stopped = 0;
        while (at < data.size()) {
          std::size_t stop = 0;
          const std::size_t lines = filter.scan(data.data() + at, data.size() - at, stop, vectors, lineEnd);
          const std::string rest = data.substr(at);
          const std::vector<std::string> passed = linesBefore(rest, stop, lineEnd);
          ASSERT_EQ(passed.size(), lines);
          ASSERT_TRUE(stop == 0 || rest[stop - 1] == lineEnd);
          for (const std::string& line : passed) ASSERT_FALSE(filter.matches(line)) << line;
          skipped += lines;
          ++stopped;
          const std::size_t end = data.find(lineEnd, at + stop);
          if (end == std::string::npos) break;
          at = end + 1;
        }
        EXPECT_GT(skipped, stopped) << lineEnd;
      }
    }
    // The data cut anywhere: the last line, whole or not, is never passed
    // over when too near the end to be tested.
    for (std::size_t size = 0; size < 200; ++size) {
      std::size_t stop = 0;
      const std::size_t lines = filter.scan(data.data(), size, stop, LineFilter::Vectors::Widest, lineEnd);
      const std::vector<std::string> passed = linesBefore(data.substr(0, size), stop, lineEnd);
      ASSERT_EQ(passed.size(), lines);
      for (const std::string& line : passed) ASSERT_FALSE(filter.matches(line)) << line;
    }
  }
}

// A line the filter lets through is offered to its taker first: a line taken
// counts as one passed over, and the scan goes on with the filter named.
TEST_F(LineReaderSkipTest, LinesOfferedToTheTakerAreTheLinesReadOneByOne) {
  const std::string path = (dir_ / "TEST.LOG").string();
  std::string data;
  for (int i = 0; i < 9000; ++i) {
    // Each line its own, to tell which one the taker is offered.
    data += (i % 3 == 0 ? "+ 23 Dec [" + std::to_string(i) + "] done (x)" : "- 23 Dec [1] addr: " + std::to_string(i)) +
            std::string(static_cast<std::size_t>(i % 37), 'q') + (i % 5 == 0 ? "\r\n" : "\n");
  }
  std::ofstream(path, std::ios::binary) << data;

  std::vector<char> buffer(32000);
  LineReader reader;
  ASSERT_EQ(reader.open(path, 32000, buffer.data()), LineReader::Result::Ok);
  reader.endLinesAtLf(true);
  std::vector<std::string> all;
  std::string line;
  while (reader.readLine(line) == LineReader::Result::Ok) all.push_back(line);
  reader.close();

  std::map<std::string, std::size_t, std::less<>> lineAt;
  for (std::size_t k = 0; k < all.size(); ++k) lineAt[all[k]] = k;
  // Where each line begins in the file.
  std::vector<std::uint64_t> startOf{0};
  for (std::size_t at = 0; at < data.size(); ++at) {
    if (data[at] == '\n') startOf.push_back(at + 1);
  }

  // Takes two lines of three offered; after each it goes on, but after
  // every tenth it stops the scan.
  enum class Fate { PassedOver, Taken, HandedOut };
  std::vector<Fate> fates(all.size(), Fate::PassedOver);
  struct Taker final : LineTaker {
    const std::map<std::string, std::size_t, std::less<>>* lineAt = nullptr;
    std::vector<Fate>* fates = nullptr;
    const LineFilter* filter = nullptr;
    const LineReader* reader = nullptr;
    const std::vector<std::uint64_t>* startOf = nullptr;
    const std::size_t* before = nullptr;  // the lines counted before the scan
    std::size_t offered = 0;
    std::size_t taken = 0;
    Taken take(std::string_view text, const Offer&) override {
      const auto found = lineAt->find(text);
      EXPECT_NE(found, lineAt->end()) << text;
      if (found == lineAt->end()) return {};
      const std::size_t k = found->second;
      // The reader knows where the line it offers stands.
      EXPECT_EQ(reader->offeredAt(), (*startOf)[k]) << k;
      EXPECT_EQ(*before + reader->passedBeforeOffer(), k);
      if (++offered % 3 == 0) return {};
      (*fates)[k] = Fate::Taken;
      return {true, ++taken % 10 == 0 ? nullptr : filter};
    }
  } taker;
  LineFilter filter;
  ASSERT_TRUE(filter.anchored("] ", {{{0, "d"}, {2, "n"}}}));
  filter.takeWith(&taker);
  taker.lineAt = &lineAt;
  taker.fates = &fates;
  taker.filter = &filter;
  taker.reader = &reader;
  taker.startOf = &startOf;

  ASSERT_EQ(reader.open(path, 32000, buffer.data()), LineReader::Result::Ok);
  reader.endLinesAtLf(true);
  std::string_view view;
  std::size_t index = 0;
  taker.before = &index;
  std::size_t handedOut = 0;
  for (;;) {
    index += reader.skipLines(filter);
    if (reader.readLine(view) != LineReader::Result::Ok) break;
    ASSERT_LT(index, all.size());
    ASSERT_EQ(view, all[index]);
    fates[index] = Fate::HandedOut;
    ++index;
    ++handedOut;
  }
  for (std::size_t k = 0; k < all.size(); ++k) {
    if (fates[k] == Fate::PassedOver) {
      ASSERT_FALSE(filter.matches(all[k])) << all[k];
    }
  }
  EXPECT_EQ(index, all.size());
  // About two of three of the 3000 lines that match: the taker refuses
  // every third offered, which is then handed out.
  EXPECT_GT(taker.taken, 1800u);
  EXPECT_LT(handedOut, all.size() / 4);
}

}  // namespace
