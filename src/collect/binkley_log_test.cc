/*
 * Log lines are written out as text, read by `BinkleyLogLines`, and the minutes per hour, the
 * first date and the resume point left in the record are compared with values worked out by hand.
 * Most tests hand their lines straight to `line` through `pass`, several of them as rows of a
 * table run by a shared helper. The last test instead writes a long log to disk and compares
 * `passOverLog` with the same lines read one at a time, so it needs no expected totals of its own.
 */
#include "collect/binkley_log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/console_reporter.h"
#include "collect/counted_once_test.h"
#include "collect/line_reader.h"
#include "collect/log_open.h"
#include "collect/log_pass.h"
#include "platform/scratch_directory_test.h"
#include "platform/string_sink.h"
#include "platform/threads_test.h"

namespace {

// One row: `lines` are read into `before` on the day `today`. `adds` is what the hours must gain,
// and `logDate` with `logTime` is the resume point expected afterwards, which equals that of
// `before` where nothing counts.
struct Case {
  const char* what;
  platform::Date today;
  ActivityRecord before;
  std::vector<const char*> lines;
  std::vector<HourAdd> adds;
  DateKey logDate;
  TimeKey logTime;
};

// The first date is filled in so that the record is no new store and no line of a case sets that
// date. Keys are plain numbers, yymmdd and hhmmss: 920127 is 27 January 1992 and 92000 is
// 09:20:00.
ActivityRecord resumingAt(DateKey date, TimeKey time) {
  ActivityRecord record;
  record.firstDate = "01-01-92";
  record.logDate = date;
  record.logTime = time;
  return record;
}

// The reader is built anew on each call, so a later pass knows of an earlier one only what
// `record` holds. It keeps to the settings and the record it was given, so both must outlive the
// call.
void pass(ActivityRecord& record, const Settings& settings, const platform::Moment& now,
          const std::vector<const char*>& lines) {
  platform::StringSink sink;
  platform::Console console(sink, platform::Console::Rendering::Transcript);
  ConsoleReporter reporter(console, settings.debug);
  ProgressLine progress(reporter);
  BinkleyLogLines reader(settings, record, reporter, now);
  for (const char* line : lines) reader.line(line, progress);
}

// The clock at the end of `today`: no line of the cases is after it.
void pass(ActivityRecord& record, const Settings& settings, platform::Date today,
          const std::vector<const char*>& lines) {
  pass(record, settings, platform::Moment{today, 23, 59, 59}, lines);
}

constexpr platform::Date kJan27{1992, 1, 27};
constexpr platform::Date kJan2{1992, 1, 2};
constexpr platform::Date kJan28{1992, 1, 28};

}  // namespace

// The expected minutes are the whole minutes of the session plus one; the end's hour gets the
// minutes past that hour and the start's hour the rest. From 10:50:12 to 11:02:00 is 11 whole
// minutes, so 12: 2 go to hour 11 and 10 to hour 10. From 10:50:00 to 12:10:00 is 80, so 81: 10 to
// hour 12 and 71 to hour 10.
TEST(BinkleyLogLines, SessionsIntoHoursAndTheResumePoint) {
  const Case cases[] = {
      {"start, then end",
       kJan27,
       resumingAt(0, 0),
       {"# 27 Jan 10:50:12 BINK Connect 2400", "* 27 Jan 11:02:00 BINK End of connection"},
       {{10, 10}, {11, 2}},
       920127,
       110200},
      {"a start with no end",
       kJan27,
       resumingAt(920126, 0),
       {"# 27 Jan 10:50:12 BINK Connect 2400", "  27 Jan 10:51:00 other"},
       {},
       920126,
       0},
      {"two starts, then an end: the second counts",
       kJan27,
       resumingAt(0, 0),
       {"# 27 Jan 10:00:00 BINK Connect", "# 27 Jan 10:30:00 BINK Connect", "* 27 Jan 10:40:00 BINK End"},
       {{10, 11}},
       920127,
       104000},
      {"an end with no session", kJan27, resumingAt(920126, 0), {"* 27 Jan 10:40:00 BINK End"}, {}, 920126, 0},
      {"over midnight",
       kJan27,
       resumingAt(0, 0),
       {"# 26 Jan 23:50:00 BINK Connect", "* 27 Jan 00:10:00 BINK End"},
       {{23, 11}, {0, 10}},
       920127,
       1000},
      {"over two hours: the hour between gets nothing",
       kJan27,
       resumingAt(0, 0),
       {"# 27 Jan 10:50:00 BINK Connect", "* 27 Jan 12:10:00 BINK End"},
       {{10, 71}, {12, 10}},
       920127,
       121000},
      {"lower-case texts",
       kJan27,
       resumingAt(0, 0),
       {"# 27 Jan 10:05:00 bink connect 9600", "* 27 Jan 10:35:30 bink end"},
       {{10, 31}},
       920127,
       103530},
      {"lines before the resume point are ignored, starts included",
       kJan27,
       resumingAt(920127, 120000),
       {"# 27 Jan 10:50:12 BINK Connect 2400", "* 27 Jan 11:02:00 BINK End of connection"},
       {},
       920127,
       120000},
      {"a log read again: the resume line closes nothing",
       kJan27,
       resumingAt(920127, 110200),
       {"# 27 Jan 10:50:12 BINK Connect 2400", "* 27 Jan 11:02:00 BINK End of connection"},
       {},
       920127,
       110200},
      {"December lines on January 2 are last year's",
       kJan2,
       resumingAt(911231, 235000),
       {"# 31 Dec 23:00:00 BINK Connect", "* 31 Dec 23:50:00 BINK End", "# 02 Jan 09:00:00 BINK Connect",
        "* 02 Jan 09:20:00 BINK End"},
       {{9, 21}},
       920102,
       92000},
      // On 27 Jan itself a time of 50:00:00 would lie after the present moment.
      {"an hour outside the day adds nothing, the resume point moves",
       kJan28,
       resumingAt(0, 0),
       {"# 27 Jan 50:00:00 BINK Connect", "* 27 Jan 50:10:00 BINK End"},
       {},
       920127,
       501000},
      {"empty lines are skipped",
       kJan27,
       resumingAt(0, 0),
       {"# 27 Jan 10:00:00 BINK Connect", "", "* 27 Jan 10:00:30 BINK End"},
       {{10, 1}},
       920127,
       100030},
  };
  Settings settings;
  for (const Case& c : cases) {
    // The lambda fixes the clock and the lines of the row and leaves only the record open, so the
    // helper chooses the record that is read into.
    expectCountedOnce(
        c.before, [&](ActivityRecord& record) { pass(record, settings, c.today, c.lines); }, c.adds,
        {c.logDate, c.logTime}, c.what);
  }
}

// Two-digit years must be ordered by century: compared as plain numbers, 261222 is less than
// 991230, and the session of 2026 would pass for older than a store of 1999 and be left out.
TEST(BinkleyLogLines, CenturyOrderAndThePresentMoment) {
  struct MomentCase {
    const char* what;
    platform::Moment now;
    ActivityRecord before;
    std::vector<const char*> lines;
    std::vector<HourAdd> adds;
    DateKey logDate;
    TimeKey logTime;
  };
  // Noon on the 23rd puts the lines of 22 December in the past of the same year, while 12:10:00 on
  // the 23rd itself is still to come.
  const platform::Moment dec23{{2026, 12, 23}, 12, 0, 0};
  const std::vector<const char*> dec22 = {"# 22 Dec 10:00:00 BINK Connect", "* 22 Dec 10:10:00 BINK End"};
  const MomentCase cases[] = {
      {"a store of the 1990s", dec23, resumingAt(991230, 0), dec22, {{10, 11}}, 261222, 101000},
      // Dated by a clock of 1970, 22 Dec is of 1969, and 69 is 2069.
      {"a clock of 1970 counts nothing",
       {{1970, 1, 1}, 0, 1, 0},
       resumingAt(261222, 100000),
       dec22,
       {},
       261222,
       100000},
      // Dated by a clock of 2080, 22 Dec is of 80, and 80 is 1980.
      {"a clock of 2080 counts nothing",
       {{2080, 12, 31}, 23, 59, 0},
       resumingAt(261222, 100000),
       dec22,
       {},
       261222,
       100000},
      {"an end after the present moment counts nothing",
       dec23,
       resumingAt(261222, 0),
       {"# 23 Dec 11:50:00 BINK Connect", "* 23 Dec 12:10:00 BINK End"},
       {},
       261222,
       0},
      {"a session wholly in the second of the stored resume point was counted by the run that stored it",
       dec23,
       resumingAt(261222, 100000),
       {"# 22 Dec 10:00:00 BINK Connect", "* 22 Dec 10:00:00 BINK End"},
       {},
       261222,
       100000},
      {"one that starts in that second and ends later is counted",
       dec23,
       resumingAt(261222, 100000),
       {"# 22 Dec 10:00:00 BINK Connect", "* 22 Dec 10:00:30 BINK End"},
       {{10, 1}},
       261222,
       100030},
  };
  Settings settings;
  for (const MomentCase& c : cases) {
    expectCountedOnce(
        c.before, [&](ActivityRecord& record) { pass(record, settings, c.now, c.lines); }, c.adds,
        {c.logDate, c.logTime}, c.what);
  }
}

// A session ends at 10:04:00 and, after the run at 10:04:00, a connection is
// dropped at once in that second: the next run counts 10:00:00 to 10:04:00
// as 5 minutes and the dropped one as 1.
TEST(BinkleyLogLines, ThePresentSecondIsLeftToTheNextRun) {
  // Were the first end counted at 10:04:00, the resume point would become that second, and the
  // session dropped within it would look like one already counted.
  const std::vector<std::string> example = {"# 22 Dec 10:00:00 BINK Connect", "* 22 Dec 10:04:00 BINK End",
                                            "# 22 Dec 10:04:00 BINK Connect", "* 22 Dec 10:04:00 BINK End"};
  // After the lines comes how many of them the first run finds, then its clock, the minutes it
  // adds and the resume point it leaves. The last two values are the totals and the resume point
  // once the next run has read the whole log.
  const PresentSecondCase cases[] = {
      {"an end in the run's second, then a session dropped at once in it",
       example,
       2,
       {{2026, 12, 22}, 10, 4, 0},
       {},
       {261222, 0},
       {{10, 6}},
       {261222, 100400}},
      {"a start in the run's second",
       {"# 22 Dec 10:04:00 BINK Connect", "* 22 Dec 10:06:00 BINK End"},
       1,
       {{2026, 12, 22}, 10, 4, 0},
       {},
       {261222, 0},
       {{10, 3}},
       {261222, 100600}},
      {"a second later that second is over: counted at once",
       example,
       4,
       {{2026, 12, 22}, 10, 4, 1},
       {{10, 6}},
       {261222, 100400},
       {{10, 6}},
       {261222, 100400}},
  };
  Settings settings;
  for (const PresentSecondCase& c : cases) {
    expectLeftToTheNextRun(
        resumingAt(261222, 0), c,
        [&](ActivityRecord& record, const platform::Moment& now, const std::vector<std::string>& lines) {
          // The pointers lead into the strings of `lines`, which stay in place until the pass is
          // over.
          std::vector<const char*> texts;
          for (const std::string& line : lines) texts.push_back(line.c_str());
          pass(record, settings, now, texts);
        });
  }
}

// A month that is not one makes the end line's date odd: the session counts,
// the resume point is not moved to it.
TEST(BinkleyLogLines, AnOddEndLineLeavesTheResumePoint) {
  Settings settings;
  ActivityRecord record = resumingAt(0, 0);
  pass(record, settings, kJan27, {"# 27 Jan 10:00:00 BINK Connect", "* 27 Xyz 10:10:00 BINK End"});
  // The table starts at zero and is compared whole, so minutes that landed in another hour would
  // fail the test as well.
  HourTable want{};
  want[10] = 11;
  EXPECT_EQ(record.hourMinutes, want);
  EXPECT_EQ(record.logDate, 0);
  EXPECT_EQ(record.logTime, 0);
}

// Both markers are the same here, so only the text tells a start from an end, whatever its case.
// The `#` line no longer carries the start marker and opens nothing. From 10:10:00 to 10:14:59 is
// 4 whole minutes, so 5 are expected.
TEST(BinkleyLogLines, ConfiguredMarkersAndTexts) {
  Settings settings;
  settings.logs.binkStart = '+';
  settings.logs.binkStartText = "CALL";
  settings.logs.binkEnd = '+';
  settings.logs.binkEndText = "HANGUP";
  ActivityRecord record = resumingAt(0, 0);
  pass(record, settings, kJan27,
       {"# 27 Jan 10:00:00 BINK Connect", "+ 27 Jan 10:10:00 Call from 1:2/3", "+ 27 Jan 10:14:59 hangup"});
  HourTable want{};
  want[10] = 5;
  EXPECT_EQ(record.hourMinutes, want);
}

TEST(BinkleyLogLines, FirstDateFromTheFirstLineWhateverItHolds) {
  struct FirstCase {
    platform::Date today;
    const char* line;
    const char* firstDate;
  } cases[] = {
      {kJan27, "+ 27 Jan 10:00:00 something", "01-27-92"},
      {kJan2, "+ 31 Dec 23:00:00 something", "12-31-91"},
      {kJan27, "", "00-92-"},
  };
  Settings settings;
  for (const FirstCase& c : cases) {
    // A new record has an empty first date, which the first line handed over fills even if it is
    // neither a start nor an end. The second line must not replace it, not even after an empty
    // first one.
    ActivityRecord record;
    pass(record, settings, c.today, {c.line, "+ 27 Jan 11:00:00 later"});
    EXPECT_EQ(record.firstDate, c.firstDate) << c.line;
  }
}

namespace {

class BinkleyLogFilesTest : public platform::ScratchDirectoryTest {};

}  // namespace

// A log long enough to be read on helper threads, which read the start and
// end lines there and hand over what they read of them: sessions, some
// across midnight, among lines of every length, a few ended by a lone CR
// and a few with an LF inside, wherever the blocks of the log begin. The
// store must be that of every line handed to the reader in turn.
TEST_F(BinkleyLogFilesTest, LinesReadOnHelpersCountAsEveryLineReadInTurn) {
  // Without threads both runs would read on this one, and the comparison would say nothing about
  // the helpers.
  if (!platform::threadsStartHere()) GTEST_SKIP() << "no threads start here";
  std::string text;
  std::uint64_t random = 54321;
  // A fixed seed gives the same log on each run. The product wraps at 64 bits, and the upper bits
  // are used because the low bits of such a generator repeat after few steps. `below` must not be
  // zero.
  const auto next = [&random](std::uint64_t below) {
    random = random * 6364136223846793005u + 1442695040888963407u;
    return (random >> 33) % below;
  };
  int second = 0;
  // `second` counts from midnight on 1 December and never goes back: 93784 gives "02 Dec
  // 02:03:04". Steps of zero occur, so neighbouring lines can share a second.
  const auto at = [&second]() {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d Dec %02d:%02d:%02d", 1 + second / 86400, second / 3600 % 24,
                  second / 60 % 60, second % 60);
    return std::string(stamp);
  };
  while (text.size() < kLogParallelFrom + (3u << 20)) {
    second += static_cast<int>(next(30));
    std::string line;
    switch (next(12)) {
      case 0:
        line = "# " + at() + " BINK Connect " + std::to_string(300 * (1 + next(32)));
        break;
      case 1:
        line = "* " + at() + (next(2) == 0 ? " BINK End of connection" : " BINK END");
        break;
      case 2:
        line = "* " + at() + " BINK Endless";  // an end's marker, not its text
        break;
      case 3:
        line = "+ " + at() + " BINK " + std::string(next(400), 'x');
        break;
      case 4:
        line.clear();
        break;
      default:
        line = ": " + at() + " BINK Dialing 2:2454/130";
        break;
    }
    // The added one lets the LF fall behind the last character too, and keeps an empty line from
    // asking for `next(0)`, a division by zero.
    if (next(40) == 0) line.insert(next(line.size() + 1), "\n");
    text += line + (next(20) == 0 ? "\r" : "\r\n");
  }
  write("BINKLEY.LOG", text);
  const std::string log = path("BINKLEY.LOG");
  const platform::Moment now{{1992, 12, 23}, 12, 0, 0};
  Settings settings;
  const auto run = [&](ActivityRecord& record, bool inTurn) {
    platform::StringSink sink;
    platform::Console console(sink, platform::Console::Rendering::Transcript);
    ConsoleReporter reporter(console, settings.debug);
    ProgressLine progress(reporter);
    BinkleyLogLines reader(settings, record, reporter, now);
    if (inTurn) {
      std::vector<char> buffer(kLogBufferSize);
      LineReader lines;
      // A failed ASSERT returns from the lambda only, which is why the lambda returns nothing; the
      // comparisons below still run.
      ASSERT_EQ(lines.open(log, kLogBufferSize, buffer.data()), LineReader::Result::Ok);
      std::string_view line;
      while (lines.readLine(line) == LineReader::Result::Ok) reader.line(line, progress);
    } else {
      EXPECT_EQ(passOverLog(log, "Reading.", reporter, progress, reader).end, LogReading::End::Whole);
    }
    progress.finish();
    console.finish();
  };
  // The new store has no first date, so `filter` gives none until a line has set it. The other
  // store resumes in the middle of the log, so starts and ends before 5 December 12:00:00 must be
  // passed over alike on both routes.
  for (const bool newStore : {true, false}) {
    ActivityRecord taken = newStore ? ActivityRecord() : resumingAt(921205, 120000);
    ActivityRecord plain = taken;
    run(taken, false);
    run(plain, true);
    // Two empty tables would be equal too, and the comparison after this would prove nothing.
    EXPECT_NE(plain.hourMinutes, HourTable{});
    EXPECT_EQ(taken.hourMinutes, plain.hourMinutes) << newStore;
    EXPECT_EQ(taken.firstDate, plain.firstDate) << newStore;
    EXPECT_EQ(taken.logDate, plain.logDate) << newStore;
    EXPECT_EQ(taken.logTime, plain.logTime) << newStore;
  }
}
