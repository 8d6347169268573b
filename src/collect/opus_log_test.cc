/*
 * Feeds log lines one by one to OpusLogLines and checks what they leave in the ActivityRecord: the
 * minutes per hour, the resume point and the first date, and in debug mode the text written to the
 * console. Each pass builds its own OpusLogLines, so the record alone links one run to the next,
 * which the tests that read a log twice rely on. Since the lines go straight to line(), the
 * filters and the runs of end lines have no part in these results.
 */
#include "collect/opus_log.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/console_reporter.h"
#include "collect/counted_once_test.h"
#include "platform/string_sink.h"

namespace {

// The lines carry no year, so this date decides it: 25 Apr falls in 1990, but 31 Dec, still to
// come this year, in 1989.
constexpr platform::Date kToday{1990, 4, 26};
// The last second of the day lies after the sample lines of 25 and 26 Apr, so none of them counts
// as later than the present.
constexpr platform::Moment kNow{kToday, 23, 59, 59};

using Hours = std::map<int, int>;

// Keeps just the hours that hold minutes, so a table row can say {{14, 21}} and a minute put in a
// wrong hour still shows up as an extra entry.
Hours nonZero(const HourTable& hours) {
  Hours out;
  for (int h = 0; h < 24; ++h) {
    if (hours[h] != 0) out[h] = hours[h];
  }
  return out;
}

// The lines of one pass, as the pass frame hands them over.
struct Pass {
  // Anything a test changes here, such as debug, must be set before run(), which builds the
  // reporter and the line reader from it.
  Settings settings;
  // Declared before the console, because members are initialised in this order and the console is
  // built from the sink.
  platform::StringSink sink;
  platform::Console console{sink, platform::Console::Rendering::Transcript};

  // A session still open when the log runs out is lost with `lines`; the record has not moved on
  // for it, so a later pass finds its start line again.
  void run(ActivityRecord& record, const std::vector<std::string>& log, const platform::Moment& now = kNow) {
    ConsoleReporter reporter(console, settings.debug);
    ProgressLine progress(reporter);
    OpusLogLines lines(settings, record, reporter, now);
    for (const std::string& line : log) lines.line(line, progress);
    progress.finish();
    console.finish();
  }
};

// Both the first and the last minute count: 14:10 to 14:30 is 30 - 10 + 1 = 21. Across midnight,
// 23:50 to 00:10 is also 21, of which hour 0 gets the 10 past its full hour and hour 23 the other
// 11. Two sessions in one hour add up, 21 for 14:10 to 14:30 and 6 for 14:40 to 14:45 making 27.
TEST(OpusLogLines, SessionsIntoTheHours) {
  struct Case {
    const char* what;
    std::vector<std::string> log;
    Hours hours;
    // The keys read as the digits of year, month, day and of hour, minute, second: 25 Apr 90 is
    // 900425, 14:30:05 is 143005, and 00:00:05 is plain 5.
    DateKey logDate;  // the resume point after the pass
    TimeKey logTime;
    DateKey fromDate = 0;  // and before it
    TimeKey fromTime = 0;
  } cases[] = {
      {"one session within an hour",
       {"# 25 Apr 14:10:00 BINK CONNECT 2400", "+ 25 Apr 14:11:00 OPUS Begin", "+ 25 Apr 14:30:00 OPUS End",
        "+ 25 Apr 14:30:05 BINK Begin"},
       {{14, 21}},
       900425,
       143005},
      {"across midnight",
       {"# 25 Apr 23:50:00 BINK CONNECT 2400", "+ 26 Apr 00:10:00 OPUS End", "+ 26 Apr 00:10:05 BINK Begin"},
       {{23, 11}, {0, 10}},
       900426,
       1005},
      {"a restart before any end line drops the first call",
       {"# 25 Apr 14:00:00 BINK CONNECT 2400", "+ 25 Apr 14:01:00 BINK Begin", "# 25 Apr 14:10:00 BINK CONNECT 2400",
        "+ 25 Apr 14:30:00 OPUS End", "+ 25 Apr 14:30:05 BINK Begin"},
       {{14, 21}},
       900425,
       143005},
      {"end lines without a start",
       {"+ 25 Apr 14:11:00 OPUS Begin", "+ 25 Apr 14:30:00 OPUS End", "+ 25 Apr 14:30:05 BINK Begin"},
       {},
       0,
       0},
      {"end lines that end the log", {"# 25 Apr 14:10:00 BINK CONNECT 2400", "+ 25 Apr 14:30:00 OPUS End"}, {}, 0, 0},
      {"a start line right after the end lines closes that session and opens the next",
       {"# 25 Apr 14:10:00 BINK CONNECT 2400", "+ 25 Apr 14:30:00 OPUS End", "# 25 Apr 14:40:00 BINK CONNECT 2400",
        "+ 25 Apr 14:45:00 OPUS End", "+ 25 Apr 14:45:05 BINK Begin"},
       {{14, 27}},
       900425,
       144505},
      {"lines before the resume point are skipped, the one at it is read",
       {"# 25 Apr 13:00:00 BINK CONNECT 2400", "# 25 Apr 13:10:00 BINK CONNECT 2400", "+ 25 Apr 13:20:00 OPUS",
        "+ 25 Apr 13:30:00 BINK Begin"},
       {{13, 11}},
       900425,
       133000,
       900425,
       131000},
      // Lines later in the year than today were written last year.
      {"a line of last year",
       {"# 31 Dec 23:50:00 BINK CONNECT 2400", "+ 31 Dec 23:59:00 OPUS End", "+ 01 Jan 00:00:05 BINK Begin"},
       {{23, 10}},
       900101,
       5},
  };
  for (const Case& c : cases) {
    Pass pass;
    ActivityRecord record;
    // With a first date in place the record looks like one already in use; left empty, it would be
    // filled from the first line, which has a test of its own.
    record.firstDate = "04-25-90";
    record.logDate = c.fromDate;
    record.logTime = c.fromTime;
    pass.run(record, c.log);
    EXPECT_EQ(nonZero(record.hourMinutes), c.hours) << c.what;
    EXPECT_EQ(record.logDate, c.logDate) << c.what;
    EXPECT_EQ(record.logTime, c.logTime) << c.what;
  }
}

// Closing a session needs an end time. With the clock at 14:20:00 the start at 14:10:00 is taken
// but the end at 14:30:00 is not, so the line after it finds nothing to close. When the counting
// line is dated 14:20:00, before the end line, the resume point must not fall back behind 143000.
TEST(OpusLogLines, TheResumePointAndThePresentMoment) {
  struct Case {
    const char* what;
    platform::Moment now;
    std::vector<std::string> log;
    Hours hours;
    DateKey logDate;  // the resume point after the pass
    TimeKey logTime;
    DateKey fromDate;  // and before it
    TimeKey fromTime;
  } cases[] = {
      // Its keys are odd (no month): the resume point goes to the end line.
      {"a Ctrl-Z line at the end of the log counts the session",
       kNow,
       {"# 25 Apr 14:10:00 BINK CONNECT 2400", "+ 25 Apr 14:30:00 OPUS End", "\x1a"},
       {{14, 21}},
       900425,
       143000,
       0,
       0},
      {"a counting line earlier than the end line leaves the resume point at the end line",
       kNow,
       {"# 25 Apr 14:10:00 BINK CONNECT 2400", "+ 25 Apr 14:30:00 OPUS End", "+ 25 Apr 14:20:00 BINK Begin"},
       {{14, 21}},
       900425,
       143000,
       0,
       0},
      // Dated by a clock of 1970, 25 Apr is of 1969, and 69 is 2069.
      {"a clock of 1970 counts nothing",
       {{1970, 1, 1}, 0, 1, 0},
       {"# 25 Apr 14:10:00 BINK CONNECT 2400", "+ 25 Apr 14:30:00 OPUS End", "+ 25 Apr 14:30:05 BINK Begin"},
       {},
       261222,
       0,
       261222,
       0},
      {"the end lines after the present moment count nothing",
       {{1990, 4, 25}, 14, 20, 0},
       {"# 25 Apr 14:10:00 BINK CONNECT 2400", "+ 25 Apr 14:30:00 OPUS End", "+ 25 Apr 14:30:05 BINK Begin"},
       {},
       900425,
       0,
       900425,
       0},
      {"a session wholly in the second of the stored resume point was counted by the run that stored it",
       kNow,
       {"# 25 Apr 14:30:05 BINK CONNECT 2400", "+ 25 Apr 14:30:05 OPUS End", "+ 25 Apr 14:30:05 BINK Begin"},
       {},
       900425,
       143005,
       900425,
       143005},
  };
  for (const Case& c : cases) {
    // Round 0 reads the log once, round 1 twice into the same record. Both are held to the same
    // expected values, so a session counted again would give 42 minutes in place of 21.
    for (int round = 0; round < 2; ++round) {
      ActivityRecord record;
      record.firstDate = "04-25-90";
      record.logDate = c.fromDate;
      record.logTime = c.fromTime;
      Pass first;
      first.run(record, c.log, c.now);
      // The second round reads the log again from the store the first left.
      Pass second;
      if (round == 1) second.run(record, c.log, c.now);
      EXPECT_EQ(nonZero(record.hourMinutes), c.hours) << c.what << ", round " << round;
      EXPECT_EQ(record.logDate, c.logDate) << c.what << ", round " << round;
      EXPECT_EQ(record.logTime, c.logTime) << c.what << ", round " << round;
    }
  }
}

// A session's end lines are followed by a start in the run's second, and
// after the run by a session dropped at once in it: the next run counts
// 14:10:00 to 14:30:00 as 21 minutes on the start line and the dropped one
// as 1.
TEST(OpusLogLines, ThePresentSecondIsLeftToTheNextRun) {
  // The first session gives 21 minutes and the one that starts and ends at 14:30:05 gives 1,
  // together 22.
  const std::vector<std::string> example = {"# 25 Apr 14:10:00 BINK CONNECT 2400", "+ 25 Apr 14:30:00 OPUS End",
                                            "# 25 Apr 14:30:05 BINK CONNECT 2400", "+ 25 Apr 14:30:05 OPUS End",
                                            "+ 25 Apr 14:30:05 BINK Begin"};
  // At 14:30:05 the log may still gain lines of that second. Had the first run stored 143005, a
  // session added within it would pass for one already counted, so the run leaves both the hours
  // and the resume point alone. At 14:30:06 nothing more can come, and everything is counted at
  // once.
  const PresentSecondCase cases[] = {
      {"the counting line in the run's second, then a session dropped at once in it",
       example,
       3,
       {{1990, 4, 25}, 14, 30, 5},
       {},
       {0, 0},
       {{14, 22}},
       {900425, 143005}},
      {"a second later that second is over: counted at once",
       example,
       5,
       {{1990, 4, 25}, 14, 30, 6},
       {{14, 22}},
       {900425, 143005},
       {{14, 22}},
       {900425, 143005}},
  };
  ActivityRecord before;
  before.firstDate = "04-25-90";
  for (const PresentSecondCase& c : cases) {
    // The callback makes a new Pass for each run, so no open session reaches the next run except
    // through the log itself.
    expectLeftToTheNextRun(
        before, c, [](ActivityRecord& record, const platform::Moment& now, const std::vector<std::string>& lines) {
          Pass pass;
          pass.run(record, lines, now);
        });
  }
}

// The second session has no line after its end line, so neither pass counts it and the resume
// point stays at 143005. Read again, the line at that point is met with no session open and adds
// nothing.
TEST(OpusLogLines, ASecondPassOverTheSameLogChangesNothing) {
  const std::vector<std::string> log = {"# 25 Apr 14:10:00 BINK CONNECT 2400", "+ 25 Apr 14:30:00 OPUS End",
                                        "+ 25 Apr 14:30:05 BINK Begin", "# 25 Apr 15:10:00 BINK CONNECT 2400",
                                        "+ 25 Apr 15:30:00 OPUS End"};
  ActivityRecord record;
  Pass first;
  first.run(record, log);
  // Copied before the second pass, so that all 24 counters can be compared, not just hour 14.
  const ActivityRecord once = record;
  Pass second;
  second.run(record, log);
  EXPECT_EQ(nonZero(record.hourMinutes), (Hours{{14, 21}}));
  EXPECT_EQ(record.hourMinutes, once.hourMinutes);
  EXPECT_EQ(record.logDate, 900425);
  EXPECT_EQ(record.logTime, 143005);
}

// 65530 + 21 is 65551, which would wrap to 15 in 16 bits; the counter has to stay at its maximum.
TEST(OpusLogLines, CountersStopAt65535) {
  Pass pass;
  ActivityRecord record;
  record.firstDate = "04-25-90";
  record.hourMinutes[14] = 65530;
  pass.run(record, {"# 25 Apr 14:10:00 BINK CONNECT 2400", "+ 25 Apr 14:30:00 OPUS End", "+ 25 Apr 14:30:05 X"});
  EXPECT_EQ(record.hourMinutes[14], 65535);
}

TEST(OpusLogLines, DebugTraceNamesTheSecondEndLine) {
  struct Case {
    std::vector<std::string> endLines;
    const char* traceText;
  } cases[] = {
      {{"+ 25 Apr 14:30:00 OPUS End"}, "??"},
      {{"+ 25 Apr 14:11:00 OPUS Begin", "+ 25 Apr 14:30:00 OPUS End"}, "+ 25 Apr 14:30:00 OPUS End"},
      {{"+ 25 Apr 14:11:00 OPUS Begin", "+ 25 Apr 14:20:00 OPUS Mid", "+ 25 Apr 14:30:00 OPUS End"},
       "+ 25 Apr 14:20:00 OPUS Mid"},
  };
  for (const Case& c : cases) {
    Pass pass;
    pass.settings.debug = true;
    ActivityRecord record;
    record.firstDate = "04-25-90";
    // Minutes already in the hour keep the two figures of the report apart: 21 for the session,
    // 120 + 21 = 141 for the counter.
    record.hourMinutes[14] = 120;
    std::vector<std::string> log = {"# 25 Apr 14:10:00 BINK CONNECT 2400"};
    log.insert(log.end(), c.endLines.begin(), c.endLines.end());
    log.push_back("+ 25 Apr 14:30:05 BINK Begin");
    pass.run(record, log);
    const std::string trace = std::string("\n") + c.traceText + "\nDate: 25 Apr 90 14h 21 min ==  hrs(14h): 141 min\n";
    EXPECT_NE(pass.sink.text.find(trace), std::string::npos) << pass.sink.text;
  }
}

// The first line is an end line with no session open, yet it supplies the date; the line of 26 Apr
// does not replace it.
TEST(OpusLogLines, FirstDateFromTheFirstLineWhateverItHolds) {
  Pass pass;
  ActivityRecord record;
  pass.run(record, {"+ 25 Apr 14:00:00 OPUS Begin", "+ 26 Apr 09:00:00 BINK Begin"});
  EXPECT_EQ(record.firstDate, "04-25-90");
  EXPECT_EQ(nonZero(record.hourMinutes), Hours{});
}

}  // namespace
