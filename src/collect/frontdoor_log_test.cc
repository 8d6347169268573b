/*
 * Tables of short logs are run through the FrontDoor log reader, and the minutes per hour and the
 * resume point left in the record are compared with values worked out by hand. Most cases feed
 * lines straight to a new reader; the last test goes through real files, plain and compressed.
 * Nothing but the record passes from one run to the next, so a second run can avoid counting twice
 * only by the resume point stored there. The helpers that repeat the passes and compare the
 * records are shared with the other log readers' tests.
 */
#include "collect/frontdoor_log.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/console_reporter.h"
#include "collect/counted_once_test.h"
#include "platform/scratch_directory_test.h"
#include "platform/string_sink.h"

namespace {

// The clock when the cases' logs are read: the end of 1992.
constexpr platform::Moment kNow{{1992, 12, 31}, 23, 59, 59};

// One log and the record expected after it. Dates are numbers of the form yymmdd and times hhmmss,
// without leading zeros: 920305 is 5 March 1992, 300 is 00:03:00 and 90500 is 09:05:00. A resume
// date and time of 0 stand for a record that has counted nothing yet.
struct Case {
  const char* what;
  DateKey resumeDate;
  TimeKey resumeTime;
  std::vector<const char*> lines;
  // The whole table expected, as the record starts with no minutes. A session gives its full
  // elapsed minutes plus one: 10:00:00 to 10:20:00 is 21.
  std::vector<HourAdd> adds;
  DateKey logDate;
  TimeKey logTime;
};

// Stands for one run of the program. The reader is new on each call, so an open session, a pending
// end or the date in force is lost between calls, as it is between runs. The lines go directly to
// line(), so filter() plays no part here.
void pass(ActivityRecord& record, const Settings& settings, const std::vector<const char*>& lines,
          const platform::Moment& now = kNow) {
  // Takes what the reporter prints; no case looks at it.
  platform::StringSink sink;
  platform::Console console(sink, platform::Console::Rendering::Transcript);
  ConsoleReporter reporter(console, settings.debug);
  ProgressLine progress(reporter);
  FrontDoorLogLines reader(settings, record, reporter, now);
  for (const char* line : lines) reader.line(line, progress);
}

// Sets the date key 920305 for the lines after it. Given twice in one log, it plays the date line
// of a restart on the same day.
const char* const kMar5 = "----------  Thu 05 Mar 92, FrontDoor 2.02";
const char* const kMar6 = "----------  Fri 06 Mar 92, FrontDoor 2.02";

}  // namespace

// Traces the pairing of starts, ends and counting lines. In the first case "*" leaves an end
// pending at 19:09:30, ":" does not count it, and "+" does: 4 minutes 27 seconds give 5 minutes,
// and the resume point moves to the counting line, 19:09:31. A "$" sets the end and counts it on
// the same line.
TEST(FrontDoorLogLines, SessionsIntoHoursAndTheResumePoint) {
  const Case cases[] = {
      {"counted on the next counting line after a * end",
       0,
       0,
       {kMar5, "~ 19:05:03  Connect 2400", "* 19:09:30  End of session", ": 19:09:30  some message",
        "+ 19:09:31  next message"},
       {{19, 5}},
       920305,
       190931},
      {"a $ end counts at once", 0, 0, {kMar5, "~ 10:00:00  Connect", "$ 10:20:00  End"}, {{10, 21}}, 920305, 102000},
      {"a second * end moves the pending end on",
       0,
       0,
       {kMar5, "~ 10:00:00  Connect", "* 10:10:00  End", "* 10:20:00  End", "+ 10:20:05  next"},
       {{10, 21}},
       920305,
       102005},
      {"a ~ after a pending end counts the old session, then opens the new one",
       0,
       0,
       {kMar5, "~ 10:00:00  Connect", "* 10:10:00  End", "~ 10:20:00  Connect", "$ 10:30:00  End"},
       {{10, 22}},
       920305,
       103000},
      {"a pending end counted on a date line",
       0,
       0,
       {kMar5, "~ 23:58:00  Connect", "* 23:59:00  End", kMar6},
       {{23, 2}},
       920306,
       0},
      {"over midnight", 0, 0, {kMar5, "~ 23:58:00  Connect", kMar6, "$ 00:03:00  End"}, {{23, 3}, {0, 3}}, 920306, 300},
      {"an end with no session", 0, 0, {kMar5, "$ 10:00:00  End", "* 10:05:00  End", "+ 10:06:00  next"}, {}, 0, 0},
      {"a start with no end", 920305, 0, {kMar5, "~ 10:00:00  Connect", "+ 10:06:00  next"}, {}, 920305, 0},
      {"events before the first date line count for a new record",
       0,
       0,
       {"~ 10:00:00  Connect", "$ 10:10:00  End"},
       {{10, 11}},
       0,
       101000},
      {"events before the first date line are skipped otherwise",
       920301,
       0,
       {"~ 10:00:00  Connect", "$ 10:10:00  End"},
       {},
       920301,
       0},
      {"lines before the resume point are ignored",
       920305,
       120000,
       {kMar5, "~ 10:00:00  Connect", "$ 10:20:00  End"},
       {},
       920305,
       120000},
      // The date line of a restart closes the session as a counting line,
      // at time 0: the end line keeps the resume point past the session.
      {"a restart's date line of the same day counts a pending session up to its end line",
       0,
       0,
       {kMar5, "~ 10:00:00  Connect", "* 10:20:00  End", kMar5},
       {{10, 21}},
       920305,
       102000},
  };
  Settings settings;
  for (const Case& c : cases) {
    ActivityRecord before;
    // A first date that is already set keeps the date lines from filling it in.
    before.firstDate = "03-05-92";
    before.logDate = c.resumeDate;
    before.logTime = c.resumeTime;
    // On the second pass the session's start lies before the resume point, for example 10:00:00
    // against 10:20:00. It is skipped, no session opens, and the end line then has nothing to
    // count.
    expectCountedOnce(
        before, [&](ActivityRecord& record) { pass(record, settings, c.lines); }, c.adds, {c.logDate, c.logTime},
        c.what);
  }
}

// Two-digit years must be ordered by century, not as plain numbers: 991230 is larger than 261222
// but comes earlier, and a date line of year 80 comes before both.
TEST(FrontDoorLogLines, CenturyOrderAndThePresentMoment) {
  // Noon is inside the log of the third case: its start at 12:00:00 falls in the second that is
  // not over yet, so it is left out along with everything after it.
  const platform::Moment now{{2026, 12, 23}, 12, 0, 0};
  const char* const dec22 = "----------  Tue 22 Dec 26, FrontDoor 2.02";
  const char* const dec23 = "----------  Wed 23 Dec 26, FrontDoor 2.02";
  const char* const dec24 = "----------  Thu 24 Dec 26, FrontDoor 2.02";
  const Case cases[] = {
      {"a store of the 1990s",
       991230,
       235959,
       {dec22, "~ 10:00:00  Connect", "$ 10:10:00  End"},
       {{10, 11}},
       261222,
       101000},
      {"a date line of 1980 lies before the resume point, with the lines it dates",
       261221,
       0,
       {dec22, "~ 10:00:00  Connect", "$ 10:10:00  End", "----------  Tue 01 Jan 80", "~ 11:00:00  Connect",
        "$ 11:10:00  End", dec23, "~ 09:00:00  Connect", "$ 09:05:00  End"},
       {{10, 11}, {9, 6}},
       261223,
       90500},
      {"lines after the present moment count nothing and move nothing",
       261222,
       0,
       {dec23, "~ 11:00:00  Connect", "$ 11:10:00  End", "~ 12:00:00  Connect", "$ 12:00:01  End", dec24,
        "~ 09:00:00  Connect", "$ 09:05:00  End"},
       {{11, 11}},
       261223,
       111000},
      {"a session wholly in the second of the stored resume point was counted by the run that stored it",
       261222,
       100000,
       {dec22, "~ 10:00:00  Connect", "$ 10:00:00  End"},
       {},
       261222,
       100000},
      {"a session that starts in that second and ends later is counted",
       261222,
       100000,
       {dec22, "~ 10:00:00  Connect", "$ 10:00:30  End"},
       {{10, 1}},
       261222,
       100030},
      // Day 32 is no date: the line counts, the resume point stays at the end.
      {"an odd date line counts a pending session, the resume point goes to its end line",
       261221,
       0,
       {dec22, "~ 10:00:00  Connect", "* 10:20:00  End", "----------  Tue 32 Dec 26"},
       {{10, 21}},
       261222,
       102000},
  };
  Settings settings;
  for (const Case& c : cases) {
    ActivityRecord before;
    before.firstDate = "12-22-26";
    before.logDate = c.resumeDate;
    before.logTime = c.resumeTime;
    expectCountedOnce(
        before, [&](ActivityRecord& record) { pass(record, settings, c.lines, now); }, c.adds, {c.logDate, c.logTime},
        c.what);
  }
}

// The mailer ends a session at 10:04:00 and, in that same second after the
// run at 10:04:00, logs a connection dropped at once: the run leaves both to
// the next, which counts 10:00:00 to 10:04:00 as 5 minutes and the dropped
// one as 1.
TEST(FrontDoorLogLines, ThePresentSecondIsLeftToTheNextRun) {
  const platform::Moment at{{1992, 3, 5}, 10, 4, 0};
  // By this clock the second 10:04:00 is complete, so its lines may be counted.
  const platform::Moment secondAfter{{1992, 3, 5}, 10, 4, 1};
  // The run at 10:04:00 sees three of these lines, the run one second later all five.
  const std::vector<std::string> example = {kMar5, "~ 10:00:00  Connect 2400", "$ 10:04:00  End of session",
                                            "~ 10:04:00  Connect 2400", "$ 10:04:00  End of session"};
  const PresentSecondCase cases[] = {
      {"an end in the run's second, then a session dropped at once in it",
       example,
       3,
       at,
       {},
       {0, 0},
       {{10, 6}},
       {920305, 100400}},
      // 10:00:00 to 10:03:59 is 4 minutes, counted on the "+" line.
      {"the counting line after a * end in the run's second",
       {kMar5, "~ 10:00:00  Connect 2400", "* 10:03:59  End of session", "+ 10:04:00  next message",
        "~ 10:04:00  Connect 2400", "$ 10:04:00  End of session"},
       4,
       at,
       {},
       {0, 0},
       {{10, 5}},
       {920305, 100400}},
      {"a second later that second is over: counted at once",
       example,
       5,
       secondAfter,
       {{10, 6}},
       {920305, 100400},
       {{10, 6}},
       {920305, 100400}},
  };
  Settings settings;
  // The resume point stays at its initial zero, which is also what a run that counts nothing must
  // leave.
  ActivityRecord before;
  before.firstDate = "03-05-92";
  for (const PresentSecondCase& c : cases) {
    expectLeftToTheNextRun(
        before, c, [&](ActivityRecord& record, const platform::Moment& now, const std::vector<std::string>& lines) {
          // The pointers refer to the strings in `lines`, which outlive this call to pass().
          std::vector<const char*> texts;
          for (const std::string& line : lines) texts.push_back(line.c_str());
          pass(record, settings, texts, now);
        });
  }
}

// The event before any date line leaves the first date empty, the line of 5 March sets it, and the
// line of 6 March finds it set and must not replace it.
TEST(FrontDoorLogLines, FirstDateFromTheFirstDateLine) {
  Settings settings;
  ActivityRecord record;
  pass(record, settings, {"~ 10:00:00  Connect", kMar5, kMar6});
  EXPECT_EQ(record.firstDate, "03-05-92");
}

namespace {
class FrontDoorLogFilesTest : public platform::ScratchDirectoryTest {};
}  // namespace

// The mailer writes on after a run, logrotate renames the log to FD.LOG.1
// (or compresses it to FD.LOG.1.gz) and a new log begins: the next run
// counts what came after the first run once, wherever the runs and the
// rotation fall.
TEST_F(FrontDoorLogFilesTest, RotatedBetweenRunsCountsEverySessionOnce) {
  // Ten lines give 66 pairs of stopping and rotation points, each tried plain and compressed. Some
  // cut a session between start and end, others between a "*" end and the line that counts it, or
  // between the two dates of the session over midnight.
  const std::vector<std::string> lines = {
      kMar5,
      "~ 10:00:00  Connect 2400",
      "* 10:09:30  End of session",
      "+ 10:09:31  next message",
      "~ 10:30:00  Connect 9600",
      "$ 10:45:00  End of session",
      ": 10:50:00  a message",
      "~ 23:58:00  Connect 2400",
      kMar6,
      "$ 00:03:00  End of session",
  };
  ActivityRecord before;
  before.firstDate = "03-05-92";
  const std::string log = path("FD.LOG");
  // Only the log's own name is handed over, so the totals can agree only if the rotated file
  // beside it is read too. The clock is later than all the lines, which keeps the present second
  // out of this test.
  const auto run = [&](ActivityRecord& record) {
    Settings settings;
    platform::StringSink sink;
    platform::Console console(sink, platform::Console::Rendering::Transcript);
    ConsoleReporter reporter(console, settings.debug);
    ProgressLine progress(reporter);
    FrontDoorLogLines reader(settings, record, reporter, kNow);
    // Every run must read to the end, including those over an empty log, when no line was written
    // before the run or none is left after the rotation.
    EXPECT_EQ(passOverLog(log, "Reading.", reporter, progress, reader).end, LogReading::End::Whole);
  };
  std::string whole;
  for (const std::string& line : lines) whole += line + "\r\n";
  // The same bytes, with the same line ends, that the rotation rounds begin with.
  write("FD.LOG", whole);
  // 10:00:00 to 10:09:30 is 10 minutes, 10:30 to 10:45 is 16, 23:58 to
  // 00:03 is 3 and 3; the resume point is the last end line.
  expectCountedOnce(before, run, {{10, 26}, {23, 3}, {0, 3}}, {920306, 300}, "the whole log");
  for (const bool gzip : {false, true}) expectCountedOnceAcrossRotation(before, log, lines, "\r\n", gzip, run);
}
