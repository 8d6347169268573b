/*
 * Feeds made-up binkd logs to the log reader and checks the minutes added to each hour, the resume
 * point and the first date. The reader is driven in three ways: `pass` hands it lines from memory,
 * `passFile` sends a log file through the filtered scan, and `passEveryLine` reads a file with no
 * filter and is the standard the scan is held to. Each run builds a new reader, so a second run
 * over a log starts from the resume point the first left in the ActivityRecord. A log read to its
 * end is followed by `endOfLog`, which settles the periods that open sessions held back.
 */
#include "collect/binkd_log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/console_reporter.h"
#include "collect/counted_once_test.h"
#include "collect/gzip_bytes_test.h"
#include "collect/line_reader.h"
#include "collect/log_open.h"
#include "collect/log_pass.h"
#include "platform/scratch_directory_test.h"
#include "platform/string_sink.h"
#include "platform/threads_test.h"

namespace {

// One run over a short log. Keys are numbers, the date as yymmdd and the time as hhmmss, so
// leading zeros vanish: {261223, 1000} is 00:10:00 on 23 Dec 2026, and {261223, 91530} is
// 09:15:30.
struct Case {
  const char* what;
  platform::Moment now;
  LogKey before;  // the resume point the run begins with
  std::vector<std::string> lines;
  // Hour of the day and minutes added to it. A period on two days lands in the same 24 hours, so
  // 23:50 to 00:10 is listed as {23, 10}, {0, 11}.
  std::vector<HourAdd> adds;
  // The end of the last period counted, or the value of `before` when none was. It can move though
  // no minute is added: a period that lies wholly in the minute of the old resume point still
  // takes the point on to its own end.
  LogKey after;
};

// The clocks of the runs. The lines carry no year, so these moments decide it; at 18:00 on the
// 23rd the lines of that day's morning lie in the past and count, while a line stamped 18:00:00 or
// later does not.
constexpr platform::Moment kDec23{{2026, 12, 23}, 18, 0, 0};
constexpr platform::Moment kDec24{{2026, 12, 24}, 18, 0, 0};
// Just after New Year, so that a line of 31 Dec must be dated 2026 and one of 01 Jan 2027, which
// gives the resume date 270101.
constexpr platform::Moment kJan2{{2027, 1, 2}, 12, 0, 0};

// A store that has had runs before: its first date is filled in, so the log need not supply one.
// The key {0, 0} stands for no resume point yet. The tests of the first date start from a plain
// ActivityRecord instead.
ActivityRecord resumingAt(LogKey key) {
  ActivityRecord record;
  record.firstDate = "12-01-26";
  record.logDate = key.date;
  record.logTime = key.time;
  return record;
}

// 'dd Mmm hh:mm:ss' and a process number into a line of each kind.
std::string in(const std::string& at, int n) {
  // The stamp has to begin at the third character in each kind of line, since `momentOf` cuts the
  // date and time out by fixed positions.
  return "+ " + at + " [" + std::to_string(n) + "] incoming session with 127.0.0.1";
}
std::string out(const std::string& at, int n) {
  return "+ " + at + " [" + std::to_string(n) + "] outgoing session with 127.0.0.1:24554";
}
// The end of a session, paired with its start by the number in brackets alone; the address in the
// text plays no part in the pairing.
std::string done(const std::string& at, int n) {
  return "+ " + at + " [" + std::to_string(n) + "] done (from 2:1/2@fidonet, OK, S/R: 0/0 (0/0 bytes))";
}
// Neither a start nor an end. Such a line must leave the sessions as they are, but it has a date,
// and that can become the first date of a new store.
std::string other(const std::string& at, int n) {
  return "+ " + at + " [" + std::to_string(n) + "] addr: 2:1/2@fidonet";
}
// The number here belongs to the binkd that starts up and not to a session. The line opens
// nothing, and it ends no session that an earlier binkd left running.
std::string begin(const std::string& at, int n) {
  return "  " + at + " [" + std::to_string(n) + "] BEGIN, binkd/1.1a-115/Linux -s binkd.cfg";
}

// One run over lines held in memory, with neither a file nor a line filter between them and the
// reader. `endOfLog` has to follow the last line: without it, periods held back by a session that
// is 24 hours old by `now` would stay uncounted. The transcript is copied after both finish calls,
// so that it holds what they still write.
void pass(ActivityRecord& record, const Settings& settings, const platform::Moment& now,
          const std::vector<std::string>& lines, std::string* transcript = nullptr) {
  platform::StringSink sink;
  platform::Console console(sink, platform::Console::Rendering::Transcript);
  ConsoleReporter reporter(console, settings.debug);
  ProgressLine progress(reporter);
  BinkdLogLines reader(settings, record, reporter, now);
  for (const std::string& line : lines) reader.line(line, progress);
  reader.endOfLog(progress);
  progress.finish();
  console.finish();
  if (transcript != nullptr) *transcript = sink.text;
}

}  // namespace

// Clock minutes are counted with both ends included: 10:00:00 to 10:30:30 touches minutes 0 to 30
// and gives 31. Two periods that share a minute count it once: 10:00 to 10:10 gives 11, and a
// period from 10:10 to 10:20 then adds only minutes 11 to 20, which makes 21.
TEST(BinkdLogLines, BusyPeriodsIntoHoursAndTheResumePoint) {
  const LogKey none{0, 0};
  // Several cases turn on a session that holds others back. With session 1 open since 10:00 on the
  // 23rd, a finished 10:05 to 10:10 adds nothing at a clock of 09:59:59 the next day, but 6
  // minutes at 10:00:00, when session 1 reaches 24 hours and is given up. The session given up
  // adds no minutes itself, so the period starts at 10:05.
  const Case cases[] = {
      {"one session",
       kDec23,
       none,
       {"", begin("23 Dec 13:51:06", 14366), in("23 Dec 13:51:07", 15145), other("23 Dec 13:51:08", 15145),
        done("23 Dec 13:51:09", 15145)},
       {{13, 1}},
       {261223, 135109}},
      {"two overlapping: counted once",
       kDec23,
       none,
       {in("23 Dec 10:00:00", 100), out("23 Dec 10:05:00", 200), done("23 Dec 10:20:00", 100),
        done("23 Dec 10:30:30", 200)},
       {{10, 31}},
       {261223, 103030}},
      {"three deep, across an hour",
       kDec23,
       none,
       {in("23 Dec 10:00:00", 1), in("23 Dec 10:10:00", 2), out("23 Dec 10:20:00", 3), done("23 Dec 10:30:00", 1),
        done("23 Dec 10:45:00", 2), done("23 Dec 11:05:00", 3)},
       {{10, 60}, {11, 6}},
       {261223, 110500}},
      {"one inside another",
       kDec23,
       none,
       {in("23 Dec 10:00:00", 1), out("23 Dec 10:10:00", 2), done("23 Dec 10:20:00", 2), done("23 Dec 10:40:00", 1)},
       {{10, 41}},
       {261223, 104000}},
      {"a start in the second the period ended begins a new one, without the minute counted",
       kDec23,
       none,
       {in("23 Dec 10:00:00", 1), done("23 Dec 10:10:00", 1), in("23 Dec 10:10:00", 2), done("23 Dec 10:20:00", 2)},
       {{10, 21}},
       {261223, 102000}},
      {"a start line before the end line of the same second: one period",
       kDec23,
       none,
       {in("23 Dec 10:00:00", 1), in("23 Dec 10:10:00", 2), done("23 Dec 10:10:00", 1), done("23 Dec 10:20:00", 2)},
       {{10, 21}},
       {261223, 102000}},
      {"the session that ends is neither the first nor the last open",
       kDec23,
       none,
       {in("23 Dec 10:00:00", 1), in("23 Dec 10:05:00", 2), in("23 Dec 10:10:00", 3), done("23 Dec 10:20:00", 2),
        done("23 Dec 10:30:00", 3), done("23 Dec 10:40:00", 1)},
       {{10, 41}},
       {261223, 104000}},
      {"the hour's first digit changes, the day does not",
       kDec23,
       none,
       {in("22 Dec 19:58:00", 8), done("22 Dec 20:01:00", 8), out("23 Dec 09:50:00", 7), done("23 Dec 10:10:00", 7)},
       {{19, 2}, {20, 2}, {9, 10}, {10, 11}},
       {261223, 101000}},
      {"a blank for the hour's first digit: read by the rules for blanks",
       kDec23,
       none,
       {"+ 23 Dec  9:05:00 [5] incoming session with 127.0.0.1", "+ 23 Dec  9:15:30 [5] done (to 2:1/2, OK)"},
       {{9, 11}},
       {261223, 91530}},
      {"across two hours: the hour between gets its 60",
       kDec23,
       none,
       {out("23 Dec 10:50:00", 7), done("23 Dec 12:10:00", 7)},
       {{10, 10}, {11, 60}, {12, 11}},
       {261223, 121000}},
      {"across midnight",
       kDec23,
       none,
       {in("22 Dec 23:50:00", 7), done("23 Dec 00:10:00", 7)},
       {{23, 10}, {0, 11}},
       {261223, 1000}},
      {"across New Year",
       kJan2,
       none,
       {in("31 Dec 23:30:00", 7), done("01 Jan 00:15:30", 7)},
       {{23, 30}, {0, 16}},
       {270101, 1530}},
      {"unmatched ends are ignored",
       kDec23,
       {261222, 0},
       {done("23 Dec 09:00:00", 300), in("23 Dec 10:00:00", 301), done("23 Dec 10:00:45", 301),
        done("23 Dec 10:01:00", 301)},
       {{10, 1}},
       {261223, 100045}},
      {"binkd started again: its old child goes on",
       kDec23,
       none,
       {in("23 Dec 10:00:00", 10), "", begin("23 Dec 10:30:00", 20), done("23 Dec 10:40:00", 10),
        in("23 Dec 10:50:00", 21), done("23 Dec 10:55:00", 21)},
       {{10, 47}},
       {261223, 105500}},
      {"a poll's BEGIN inside a session ends nothing",
       kDec23,
       none,
       {in("23 Dec 10:00:00", 1), begin("23 Dec 10:10:00", 20), done("23 Dec 10:30:00", 1)},
       {{10, 31}},
       {261223, 103000}},
      {"a session left open by a killed binkd waits",
       kDec23,
       {261222, 120000},
       {in("23 Dec 10:00:00", 1), other("23 Dec 10:00:05", 1)},
       {},
       {261222, 120000}},
      {"a session inside one still open waits for it",
       kDec23,
       none,
       {in("23 Dec 10:00:00", 1), in("23 Dec 10:05:00", 2), done("23 Dec 10:10:00", 2), begin("23 Dec 11:00:00", 9)},
       {},
       {0, 0}},
      {"a number used again ends the only open session's hold",
       kDec23,
       none,
       {in("23 Dec 10:00:00", 1), in("23 Dec 10:05:00", 2), done("23 Dec 10:10:00", 2), in("23 Dec 11:00:00", 1)},
       {{10, 6}},
       {261223, 101000}},
      {"a number used again gives up its open session",
       kDec23,
       none,
       {in("23 Dec 10:00:00", 5), out("23 Dec 10:20:00", 5), done("23 Dec 10:25:00", 5)},
       {{10, 6}},
       {261223, 102500}},
      {"a session open for a day is given up",
       kDec23,
       none,
       {in("22 Dec 09:00:00", 7), in("23 Dec 09:00:00", 8), done("23 Dec 09:10:00", 8), done("23 Dec 09:20:00", 7)},
       {{9, 11}},
       {261223, 91000}},
      {"an end at the resume point whose start lies before it",
       kDec23,
       {261223, 102000},
       {in("23 Dec 10:00:00", 1), done("23 Dec 10:20:00", 1), in("23 Dec 10:30:00", 2), done("23 Dec 10:31:00", 2)},
       {{10, 2}},
       {261223, 103100}},
      {"periods in the minute of the resume point add nothing",
       kDec23,
       {261223, 100000},
       {in("23 Dec 10:00:00", 1), done("23 Dec 10:00:00", 1), in("23 Dec 10:00:00", 2), done("23 Dec 10:00:30", 2)},
       {},
       {261223, 100030}},
      {"lines after the present moment count nothing",
       kDec23,
       none,
       {in("23 Dec 17:50:00", 1), done("23 Dec 17:59:59", 1), in("23 Dec 18:00:01", 2), done("23 Dec 18:10:00", 2)},
       {{17, 10}},
       {261223, 175959}},
      {"an end in the present second is left to the next run",
       kDec23,
       none,
       {in("23 Dec 17:59:00", 1), done("23 Dec 18:00:00", 1)},
       {},
       {0, 0}},
      {"a resume point of 1999 lies before 2026",
       kDec23,
       {991230, 120000},
       {in("23 Dec 10:00:00", 1), done("23 Dec 10:00:30", 1)},
       {{10, 1}},
       {261223, 100030}},
      {"a clock in 1970: the lines lie after it, nothing counts",
       platform::Moment{{1970, 1, 1}, 0, 1, 0},
       none,
       {in("23 Dec 10:00:00", 1), done("23 Dec 10:00:30", 1)},
       {},
       {0, 0}},
      {"polls many to a minute: each clock minute once",
       kDec23,
       none,
       {in("23 Dec 10:00:05", 1), done("23 Dec 10:00:06", 1), in("23 Dec 10:00:20", 2), done("23 Dec 10:00:21", 2),
        out("23 Dec 10:00:40", 3), done("23 Dec 10:00:41", 3), in("23 Dec 10:01:10", 4), done("23 Dec 10:01:11", 4)},
       {{10, 2}},
       {261223, 100111}},
      {"10:50:30 to 11:10:15",
       kDec23,
       none,
       {in("23 Dec 10:50:30", 1), done("23 Dec 11:10:15", 1)},
       {{10, 10}, {11, 11}},
       {261223, 111015}},
      {"20 seconds over a minute's change",
       kDec23,
       none,
       {in("23 Dec 10:00:50", 1), done("23 Dec 10:01:10", 1)},
       {{10, 2}},
       {261223, 100110}},
      {"a period across midnight and hours",
       kDec23,
       {261222, 120000},
       {in("22 Dec 22:59:30", 1), out("22 Dec 23:30:00", 2), done("22 Dec 23:59:59", 1), done("23 Dec 01:00:00", 2)},
       {{22, 1}, {23, 60}, {0, 60}, {1, 1}},
       {261223, 10000}},
      {"a killed child holds the periods after it for a day",
       kDec24,
       none,
       {in("23 Dec 10:00:00", 1), in("23 Dec 10:05:00", 2), done("23 Dec 10:10:00", 2), in("23 Dec 12:00:00", 3),
        done("23 Dec 12:05:00", 3), in("24 Dec 12:00:00", 4), done("24 Dec 12:05:00", 4)},
       {{10, 6}, {12, 12}},
       {261224, 120500}},
      {"a killed child given up by the present moment",
       {{2026, 12, 24}, 10, 0, 0},
       none,
       {in("23 Dec 10:00:00", 1), in("23 Dec 10:05:00", 2), done("23 Dec 10:10:00", 2), in("23 Dec 12:00:00", 3),
        done("23 Dec 12:05:00", 3)},
       {{10, 6}, {12, 6}},
       {261223, 120500}},
      {"the present moment a second before the day is full",
       {{2026, 12, 24}, 9, 59, 59},
       none,
       {in("23 Dec 10:00:00", 1), in("23 Dec 10:05:00", 2), done("23 Dec 10:10:00", 2)},
       {},
       {0, 0}},
      {"killed: the manager's \"process N exited by signal \"",
       kDec23,
       none,
       {in("23 Dec 10:00:00", 28004), "+ 23 Dec 10:02:30 [27099] process 28004 exited by signal 9"},
       {{10, 3}},
       {261223, 100230}},
      {"killed: the manager's \"rc(N)=\"",
       kDec23,
       none,
       {in("23 Dec 10:00:00", 6643), "  23 Dec 10:03:00 [6300] rc(6643)=1"},
       {{10, 4}},
       {261223, 100300}},
      {"SIGTERM: \"got signal #\", then the rc line",
       kDec23,
       none,
       {in("23 Dec 10:00:00", 6643), "! 23 Dec 10:04:00 [6643] got signal #15.", "  23 Dec 10:06:05 [6300] rc(6643)=1"},
       {{10, 5}},
       {261223, 100400}},
      {"binkd 0.9",
       kDec23,
       none,
       {"+ 23 Dec 09:00:00 [8598] session with 127.0.0.1 (127.0.0.1)", other("23 Dec 09:00:01", 8598),
        done("23 Dec 09:00:30", 8598)},
       {{9, 1}},
       {261223, 90030}},
      {"given up at exactly 24 hours",
       kDec23,
       none,
       {in("22 Dec 10:00:00", 1), done("23 Dec 10:00:00", 1)},
       {},
       {0, 0}},
      {"open 23 hours: counted",
       kDec23,
       none,
       {in("22 Dec 11:00:00", 1), done("23 Dec 10:00:00", 1)},
       {{11, 60}, {12, 60}, {13, 60}, {14, 60}, {15, 60}, {16, 60}, {17, 60}, {18, 60},
        {19, 60}, {20, 60}, {21, 60}, {22, 60}, {23, 60}, {0, 60},  {1, 60},  {2, 60},
        {3, 60},  {4, 60},  {5, 60},  {6, 60},  {7, 60},  {8, 60},  {9, 60},  {10, 1}},
       {261223, 100000}},
      {"an end dated before its start gives the session up",
       kDec23,
       none,
       {in("23 Dec 10:00:00", 1), in("23 Dec 10:05:00", 2), done("23 Dec 09:00:00", 1), done("23 Dec 10:06:00", 2)},
       {{10, 2}},
       {261223, 100600}},
      {"numbers of every width, and lines of no one's",
       kDec23,
       none,
       {"garbage", "+ 23 Dec 10:00:00 [] done (", in("23 Dec 10:00:00", 1), out("23 Dec 10:01:00", 1234567),
        "+ 23 Xyz 10:02:00 [1] done (from", done("23 Dec 10:02:00", 1), "+ 23 Dec 25:00:00 [1234567] done (",
        done("23 Dec 10:03:00", 1234567)},
       {{10, 4}},
       {261223, 100300}},
  };
  Settings settings;
  for (const Case& c : cases) {
    // The run is passed as a function of the record, so the helper supplies the record it works
    // on. A new reader is built inside `pass` each time, and only the record can carry anything
    // from one run to another.
    expectCountedOnce(
        resumingAt(c.before), [&](ActivityRecord& record) { pass(record, settings, c.now, c.lines); }, c.adds, c.after,
        c.what);
  }
}

// The moment a line was written: its date in 2026, its time.
platform::Moment momentOf(const std::string& line) {
  // The names stand three letters apart, so the place found divided by 3 gives the month counted
  // from 0: "Dec" is at 33, which makes 11, and with 1 added 12. A capital letter occurs only at
  // the start of a name, so no match can straddle two of them.
  static const std::string months = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const int month = static_cast<int>(months.find(line.substr(5, 3)) / 3) + 1;
  // Fixed positions in a line such as "+ 23 Dec 10:04:00 [7]": the day is at 2, the month at 5,
  // the hour at 9, the minute at 12 and the second at 15. A line without a stamp, such as an empty
  // one, must not come here, as stoi would throw.
  return {{2026, month, std::stoi(line.substr(2, 2))},
          std::stoi(line.substr(9, 2)),
          std::stoi(line.substr(12, 2)),
          std::stoi(line.substr(15, 2))};
}

// A run made while line k was being written (its clock in the second of
// line k, the log as far as that line), followed by one over the whole log,
// leaves the store one run over it leaves.
TEST(BinkdLogLines, AnyRunStoppedOnTheWayCountsEveryPeriodOnce) {
  // Each line needs a stamp, as each serves once as the clock. In the first log sessions 11, 12
  // and 13 chain into one period from 23:10:00 to 00:06:10, which gives 50 minutes to hour 23 and
  // 7 to hour 0. Session 14 starts in the second that period ended and adds minutes 7 to 9 alone.
  // Sessions 16 and 17 lie inside 15, so hour 1 gets 31.
  const std::vector<std::vector<std::string>> logs = {
      {begin("22 Dec 23:00:00", 1), in("22 Dec 23:10:00", 11), other("22 Dec 23:10:01", 11), out("22 Dec 23:20:00", 12),
       done("22 Dec 23:40:00", 11), in("22 Dec 23:45:00", 13), done("23 Dec 00:05:00", 12), done("23 Dec 00:06:10", 13),
       in("23 Dec 00:06:10", 14), done("23 Dec 00:09:00", 14), in("23 Dec 01:00:00", 15), in("23 Dec 01:00:30", 16),
       done("23 Dec 01:00:40", 16), in("23 Dec 01:01:00", 17), done("23 Dec 01:02:00", 17),
       done("23 Dec 01:30:00", 15)},
      {in("23 Dec 09:00:00", 1), out("23 Dec 09:10:00", 2), done("23 Dec 09:20:00", 2), begin("23 Dec 09:30:00", 3),
       in("23 Dec 09:40:00", 4), out("23 Dec 09:41:00", 4), done("23 Dec 09:42:00", 4), done("23 Dec 09:43:00", 1),
       in("23 Dec 10:00:00", 5), in("23 Dec 10:00:00", 6), done("23 Dec 10:00:00", 5), done("23 Dec 10:59:00", 6),
       in("23 Dec 11:00:00", 7), other("23 Dec 11:00:01", 7)},
      // Polls in one second and one minute, a killed child given up a day
      // later, the manager's ends.
      {in("21 Dec 10:00:00", 1), in("21 Dec 10:00:05", 2), done("21 Dec 10:00:05", 2), in("21 Dec 10:00:05", 3),
       done("21 Dec 10:00:05", 3), in("21 Dec 10:00:30", 4), "  21 Dec 10:00:31 [900] rc(4)=0",
       in("21 Dec 12:00:00", 5), "+ 21 Dec 12:00:10 [900] process 5 exited by signal 9", in("22 Dec 09:00:00", 6),
       done("22 Dec 09:00:01", 6), in("22 Dec 10:00:00", 7), "! 22 Dec 10:00:02 [7] got signal #15.",
       "  22 Dec 10:00:02 [900] rc(7)=1", in("22 Dec 10:00:02", 8), done("22 Dec 10:01:00", 8)},
  };
  Settings settings;
  for (std::size_t l = 0; l < logs.size(); ++l) {
    const std::vector<std::string>& log = logs[l];
    // The standard for every split below: one run with the clock after the last line. The test
    // compares runs with each other and states no totals of its own.
    ActivityRecord whole = resumingAt({0, 0});
    pass(whole, settings, kDec23, log);
    for (std::size_t k = 0; k < log.size(); ++k) {
      ActivityRecord split = resumingAt({0, 0});
      // The first run sees the lines up to and including line k, with the clock in that line's own
      // second. Lines stamped with that second must not count yet, because more lines of the same
      // second may still be written after the run has read the log.
      pass(split, settings, momentOf(log[k]),
           std::vector<std::string>(log.begin(), log.begin() + static_cast<long>(k) + 1));
      // The second run gets the log from its first line again and not just the rest. A session
      // that was open when the first run stopped can be paired with its end only if its start is
      // read again; periods already counted are kept out by the resume point.
      pass(split, settings, kDec23, log);
      EXPECT_EQ(split.hourMinutes, whole.hourMinutes) << "log " << l << ", run in line " << k;
      EXPECT_EQ(split.logDate, whole.logDate) << "log " << l << ", run in line " << k;
      EXPECT_EQ(split.logTime, whole.logTime) << "log " << l << ", run in line " << k;
    }
  }
}

// The empty line and the garbage carry no date and are passed over. The BEGIN line is the first
// with binkd's shape, so its 21 Dec is taken, although the first session starts a day later. The
// date is written month first.
TEST(BinkdLogLines, FirstDateFromTheFirstLineOfBinkd) {
  Settings settings;
  ActivityRecord record;
  pass(record, settings, kDec23, {"", "garbage", begin("21 Dec 13:51:06", 1), in("22 Dec 10:00:00", 2)});
  EXPECT_EQ(record.firstDate, "12-21-26");
}

// The sessions overlap from 11:00 to 11:10, so there must be one report for the joined period and
// not two. From 10:50 to 11:30 it covers minutes 50 to 59 of hour 10, which is 10, and 0 to 30 of
// hour 11, which is 31.
TEST(BinkdLogLines, DebugReportOfEachPeriod) {
  Settings settings;
  settings.debug = true;
  ActivityRecord record = resumingAt({0, 0});
  std::string transcript;
  pass(record, settings, kDec23,
       {in("23 Dec 10:50:00", 1), out("23 Dec 11:00:00", 2), done("23 Dec 11:10:00", 1), done("23 Dec 11:30:00", 2)},
       &transcript);
  // The report has to stand directly below the line that closed the period, here the end of
  // session 2. The end of session 1 closes nothing, as session 2 is still open then.
  EXPECT_NE(transcript.find("\n\n" + done("23 Dec 11:30:00", 2) +
                            "\nDate: 23 Dec 26 10h 10 min, 11h 31 min ==  hrs(10h): 10 min,  hrs(11h): 31 min\n"),
            std::string::npos)
      << transcript;
}

// 1024 sessions open at once are kept; the 1025th start gives up the oldest.
TEST(BinkdLogLines, AtMost1024OpenSessions) {
  for (const int starts : {1024, 1025}) {
    // Session 1 starts an hour before the rest, so that its loss shows in the totals. If it is
    // kept, 09:00 to 10:06 gives 60 and 7 minutes; if it is given up, only 10:00 to 10:06 is left,
    // which gives 7, and its own end line finds no open session and is ignored.
    std::vector<std::string> lines = {in("23 Dec 09:00:00", 1)};
    for (int n = 2; n <= starts; ++n) lines.push_back(in("23 Dec 10:00:00", n));
    for (int n = 1; n <= starts; ++n) lines.push_back(done("23 Dec 10:06:00", n));
    Settings settings;
    // With 1024 the period runs from 09:00; with 1025 the first session is
    // lost, and it runs from 10:00.
    expectCountedOnce(
        resumingAt({0, 0}), [&](ActivityRecord& record) { pass(record, settings, kDec23, lines); },
        starts == 1024 ? std::vector<HourAdd>{{9, 60}, {10, 7}} : std::vector<HourAdd>{{10, 7}}, {261223, 100600},
        starts == 1024 ? "1024 starts" : "1025 starts");
  }
}

namespace {

// The lines as binkd writes them, each ended by LF.
std::string logText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// A run's pass over the log file `log` (and the part rotated out of it),
// through the line filter, with the clock at `now`.
void passFile(ActivityRecord& record, const std::string& log, const platform::Moment& now) {
  // The difference from `pass` is that `passOverLog` opens the file and drives the reader, so the
  // filter decides which lines the reader gets. A rotated part is found from the name of the log
  // and need not be named here.
  Settings settings;
  platform::StringSink sink;
  platform::Console console(sink, platform::Console::Rendering::Transcript);
  ConsoleReporter reporter(console, settings.debug);
  ProgressLine progress(reporter);
  BinkdLogLines reader(settings, record, reporter, now);
  const LogReading reading = passOverLog(log, "Reading.", reporter, progress, reader);
  EXPECT_EQ(reading.end, LogReading::End::Whole) << log;
  // The expectation above reports a failure but does not stop the function. The test of the result
  // is therefore repeated here, so that sessions are not given up and periods not counted on the
  // strength of a log read only in part.
  if (reading.end == LogReading::End::Whole) reader.endOfLog(progress);
  progress.finish();
  console.finish();
}

// The run in the directory of the BBS, where BUSYHOUR.DAT is kept.
class InDirectory {
 public:
  // The old directory is saved before the change, as the member initializer runs ahead of the
  // body. The destructor goes back to it, also when a failed assertion leaves the test early.
  // Copying is ruled out because each copy would set the directory once more at its own end.
  explicit InDirectory(const std::filesystem::path& dir) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~InDirectory() { std::filesystem::current_path(previous_); }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

class BinkdLogFilesTest : public platform::ScratchDirectoryTest {};

}  // namespace

// A new store takes its first date from the first line binkd wrote, of
// whatever kind, though the lines that are neither starts nor ends are
// those the line filter passes over once the store has its date.
TEST_F(BinkdLogFilesTest, ANewStoreTakesItsFirstDateFromTheFirstLineOfBinkd) {
  // Has to stand before the files are used by their bare names below. As a local of the test it is
  // destroyed, and the old directory restored, before the fixture itself is taken down.
  InDirectory here(dir_);
  const std::vector<std::string> sessions = {in("22 Dec 10:00:00", 2), other("22 Dec 10:00:01", 2),
                                             done("22 Dec 10:00:30", 2)};
  // The lines of `head` are put before the same three session lines in each case, so only the
  // first date differs; the minutes and the resume point have to stay the same.
  struct FirstCase {
    const char* what;
    std::vector<std::string> head;
    const char* firstDate;
  } cases[] = {
      {"a BEGIN line", {begin("21 Dec 13:51:06", 1)}, "12-21-26"},
      {"an addr: line a day before the first session", {other("20 Dec 23:59:59", 5)}, "12-20-26"},
      {"empty lines and lines of no one's before it",
       {"", "garbage", "+ 23 Xyz 10:00:00 [1] addr:", begin("19 Dec 08:00:00", 1)},
       "12-19-26"},
      {"a session's own start", {}, "12-22-26"},
  };
  for (const FirstCase& c : cases) {
    // Each case must begin with no store. One left in the directory could already hold a first
    // date, and the case would then no longer show where a new store takes it from. Removing a
    // file that is not there is no error.
    std::filesystem::remove(path("BUSYHOUR.DAT"));
    std::vector<std::string> lines = c.head;
    lines.insert(lines.end(), sessions.begin(), sessions.end());
    write("binkd.log", logText(lines));
    Settings settings;
    settings.logs.mail = "binkd.log";
    platform::StringSink sink;
    platform::Console console(sink, platform::Console::Rendering::Transcript);
    ConsoleReporter reporter(console, settings.debug);
    // Left empty on purpose: with no first date in the record, the scan has to let lines through
    // that are neither starts nor ends until one of them has supplied the date.
    ActivityRecord record;
    BinkdLogLines reader(settings, record, reporter, kDec23);
    EXPECT_EQ(passOverMailerLog("Reading.", settings, record, reporter, reader).end, LogReading::End::Whole) << c.what;
    console.finish();
    EXPECT_EQ(record.firstDate, c.firstDate) << c.what;
    // 10:00:00 to 10:00:30 lies in one clock minute.
    EXPECT_EQ(record.hourMinutes, hourTableOf({{10, 1}})) << c.what;
    EXPECT_EQ(record.logDate, 261222) << c.what;
    EXPECT_EQ(record.logTime, 100030) << c.what;
  }
}

// logrotate renames binkd.log to binkd.log.1 (or compresses it to
// binkd.log.1.gz) while binkd goes on: a session it began in the old log
// ends in the new one.
TEST_F(BinkdLogFilesTest, ASessionOpenAcrossTheRename) {
  // `rotated` is the older part and `log` the newer, and together they must read as one log. In
  // the SIGTERM case the signal line ends session 6643 at 10:04:00, which gives 5 minutes; the rc
  // line in the new log then finds nothing open, and the poll at 10:30 adds 1, which makes 6.
  struct RotationCase {
    const char* what;
    platform::Moment now;
    std::vector<std::string> rotated;
    std::vector<std::string> log;
    std::vector<HourAdd> adds;
    LogKey after;
  } cases[] = {
      {"begun in the old log, done in the new",
       kDec23,
       {in("23 Dec 10:00:00", 15145), other("23 Dec 10:00:01", 15145)},
       {"- 23 Dec 10:01:00 [15145] rcvd: 0000abcd.pkt (120, 3.1 CPS)", done("23 Dec 10:20:00", 15145)},
       {{10, 21}},
       {261223, 102000}},
      {"killed: begun in the old log, the manager's end in the new",
       kDec23,
       {begin("23 Dec 09:00:00", 27099), in("23 Dec 10:00:00", 28004)},
       {"+ 23 Dec 10:02:30 [27099] process 28004 exited by signal 9"},
       {{10, 3}},
       {261223, 100230}},
      {"stopped by SIGTERM in the old log, the rc line in the new",
       kDec23,
       {in("23 Dec 10:00:00", 6643), "! 23 Dec 10:04:00 [6643] got signal #15."},
       {"  23 Dec 10:06:05 [6300] rc(6643)=1", in("23 Dec 10:30:00", 6650), done("23 Dec 10:30:20", 6650)},
       {{10, 6}},
       {261223, 103020}},
      // Session 1 never ends: given up by the present moment a day on, it
      // holds nothing open, and the two sessions after it count 6 minutes
      // each.
      {"a killed child left open in the old log",
       kDec24,
       {in("23 Dec 10:00:00", 1), in("23 Dec 10:05:00", 2)},
       {done("23 Dec 10:10:00", 2), in("23 Dec 12:00:00", 3), done("23 Dec 12:05:00", 3)},
       {{10, 6}, {12, 6}},
       {261223, 120500}},
  };
  const std::string log = path("binkd.log");
  for (const RotationCase& c : cases) {
    // Each case is run with the older part as plain text and again compressed; the expected
    // minutes and resume point are the same for both.
    for (const bool gzip : {false, true}) {
      const std::string rotated = gzip ? "binkd.log.1.gz" : "binkd.log.1";
      write(rotated, gzip ? gzipBytes(logText(c.rotated)) : logText(c.rotated));
      write("binkd.log", logText(c.log));
      expectCountedOnce(
          resumingAt({0, 0}), [&](ActivityRecord& record) { passFile(record, log, c.now); }, c.adds, c.after,
          (std::string(c.what) + (gzip ? ", .1.gz" : ", .1")).c_str());
      // The two forms have different names, so writing the next one would not replace this one.
      // Left in place, the old part would lie beside the log together with the new one and could
      // be read in its stead.
      std::filesystem::remove(path(rotated));
    }
  }
}

// Runs stopped after any line, the clock in that line's second, and the log
// rotated after any later line: the store ends as one run over the whole
// log leaves it.
TEST_F(BinkdLogFilesTest, RotatedBetweenRunsCountsEveryPeriodOnce) {
  // Polls in one second and one minute, a killed child given up a day
  // later, the manager's ends.
  const std::vector<std::string> lines = {
      begin("21 Dec 09:59:00", 900),     in("21 Dec 10:00:00", 1),
      in("21 Dec 10:00:05", 2),          done("21 Dec 10:00:05", 2),
      in("21 Dec 10:00:05", 3),          done("21 Dec 10:00:05", 3),
      in("21 Dec 10:00:30", 4),          "  21 Dec 10:00:31 [900] rc(4)=0",
      in("21 Dec 12:00:00", 5),          "+ 21 Dec 12:00:10 [900] process 5 exited by signal 9",
      in("22 Dec 09:00:00", 6),          done("22 Dec 09:00:01", 6),
      in("22 Dec 10:00:00", 7),          "! 22 Dec 10:00:02 [7] got signal #15.",
      "  22 Dec 10:00:02 [900] rc(7)=1", in("22 Dec 10:00:02", 8),
      done("22 Dec 10:01:00", 8)};
  const std::string log = path("binkd.log");
  // `written` is the number of lines in the log so far. Part of a log gets the clock of its last
  // line, as if the run came while that line was being written; the whole log gets a clock after
  // all of it. The test for 0 comes first because there is then no last line to look up.
  const auto run = [&](ActivityRecord& record, std::size_t written) {
    passFile(record, log, written == 0 || written == lines.size() ? kDec23 : momentOf(lines[written - 1]));
  };
  write("binkd.log", logText(lines));
  // Session 1 holds every period after it until it is given up, 24 hours
  // on, by session 7's start. Then: sessions 2, 3 and 4 lie in 10:00 of
  // 21 Dec (1 minute), 5 in 12:00 (1), 6 in 09:00 of 22 Dec (1); 7 from
  // 10:00:00 to its "got signal #" at 10:00:02 (1), and 8, begun in the
  // second 7 ended, from 10:00:02 to 10:01:00 adds 10:01 alone (1).
  expectCountedOnce(
      ActivityRecord(), [&](ActivityRecord& record) { run(record, lines.size()); }, {{9, 1}, {10, 3}, {12, 1}},
      {261222, 100100}, "the whole log");
  // A record of the test's own, as the one used inside the helper above is out of reach here. It
  // starts with no first date, and the BEGIN line of 21 Dec has to supply it.
  ActivityRecord whole;
  run(whole, lines.size());
  EXPECT_EQ(whole.firstDate, "12-21-26");
  for (const bool gzip : {false, true}) expectCountedOnceAcrossRotation(ActivityRecord(), log, lines, "\n", gzip, run);
}

namespace {

// Every line of the log file handed to the reader, none passed over: the
// plain way the lines the filter lets through must come to.
void passEveryLine(ActivityRecord& record, const std::string& log, const platform::Moment& now) {
  Settings settings;
  platform::StringSink sink;
  platform::Console console(sink, platform::Console::Rendering::Transcript);
  ConsoleReporter reporter(console, settings.debug);
  ProgressLine progress(reporter);
  BinkdLogLines reader(settings, record, reporter, now);
  std::vector<char> buffer(kLogBufferSize);
  LineReader lines;
  // Returns from this function alone if the log cannot be opened, and the caller goes on with a
  // record left untouched. The failure is recorded all the same.
  ASSERT_EQ(lines.open(log, kLogBufferSize, buffer.data()), LineReader::Result::Ok) << log;
  // Matches the reader's `unixLines`, which asks the scan for lines ended by LF. With another rule
  // here the two passes could cut the same bytes into different lines, and the comparison would
  // mean nothing.
  lines.endLinesAtLf(true);
  std::string_view line;
  while (lines.readLine(line) == LineReader::Result::Ok) reader.line(line, progress);
  lines.close();
  reader.endOfLog(progress);
  progress.finish();
  console.finish();
}

}  // namespace

// The lines the filter lets through are taken in during the scan; the
// store must be the one of a pass that hands out every line, whatever the
// lines look like where the filter tests them.
TEST_F(BinkdLogFilesTest, LinesTakenInTheScanCountAsEveryLineReadOneByOne) {
  const std::string lone = "+ 23 Dec 10:00:00 [7] incoming session with 127.0.0.1";
  // The text is given whole and not as a list of lines, since some cases need CR LF or a last line
  // with no LF, which `logText` cannot produce. No totals are listed: the pass over every line
  // supplies what is expected.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"numbers of every width, a server and its children",
       logText({begin("23 Dec 09:00:00", 9999), in("23 Dec 09:00:01", 10000), out("23 Dec 09:00:02", 7),
                done("23 Dec 09:10:00", 7), "  23 Dec 09:20:00 [9999] rc(10000)=0", in("23 Dec 09:30:00", 1234567890),
                done("23 Dec 09:31:00", 1234567890)})},
      {"CR LF line ends, and a last line without its LF",
       "+ 23 Dec 10:00:00 [12] incoming session with 1.2.3.4\r\n+ 23 Dec 10:00:05 [12] addr: 2:1/2\r\n"
       "+ 23 Dec 10:03:00 [12] done (from 2:1/2, OK)\r\n" +
           in("23 Dec 10:04:00", 13) + "\n" + done("23 Dec 10:06:00", 13)},
      {"texts that begin like the starts and ends but are none",
       logText({in("23 Dec 11:00:00", 50), "- 23 Dec 11:00:01 [1] incoming from 192.0.2.17 (40712)",
                "  23 Dec 11:00:02 [50] session closed, quitting...", "+ 23 Dec 11:00:03 [50] sending x.pkt",
                "+ 23 Dec 11:00:04 [50] receiving y.pkt", "+ 23 Dec 11:00:05 [50] rcvd: y.pkt (1, 1 CPS)",
                "  23 Dec 11:00:06 [1] rc(51)=0", "  23 Dec 11:00:07 [1] rc(", "+ 23 Dec 11:00:08 [50] done",
                "+ 23 Dec 11:00:09 [50] do", "+ 23 Dec 11:10:00 [50] done (to 2:1/2, OK)"})},
      {"short lines, empty lines, the anchor at the edges of a line",
       logText({"]", "] ", "] i", "] do", "]", "", in("23 Dec 12:00:00", 3), "x] ", "] d", "", "] r",
                done("23 Dec 12:05:00", 3), "] ses"})},
      {"the manager's ends of a killed child, binkd 0.9's start",
       logText({in("23 Dec 13:00:00", 20), "+ 23 Dec 13:02:00 [1] process 20 exited by signal 9",
                "+ 23 Dec 13:10:00 [21] session with 127.0.0.1 (127.0.0.1)", "! 23 Dec 13:12:00 [21] got signal #15.",
                "  23 Dec 13:12:01 [1] rc(21)=1"})},
      {"one line alone, without its LF", lone},
      {"a line longer than a reader sees, its text beyond the cut",
       logText({in("23 Dec 14:00:00", 5), "+ 23 Dec 14:01:00 [5] " + std::string(240, 'x') + "] done (x)",
                done("23 Dec 14:02:00", 5)})},
  };
  const std::string log = path("binkd.log");
  for (const auto& c : cases) {
    write("binkd.log", c.text);
    // Both passes start from a fresh record. If they shared one, the second would begin at the
    // resume point the first had set and pass over the lines before it.
    ActivityRecord taken = resumingAt({0, 0});
    passFile(taken, log, kDec23);
    ActivityRecord plain = resumingAt({0, 0});
    passEveryLine(plain, log, kDec23);
    EXPECT_EQ(taken.hourMinutes, plain.hourMinutes) << c.what;
    EXPECT_EQ(taken.logDate, plain.logDate) << c.what;
    EXPECT_EQ(taken.logTime, plain.logTime) << c.what;
  }

  // A log of many blocks, with lines across every block boundary: sessions
  // of numbers of 1 to 10 digits, overlapping, with lines between them of
  // every length, some ending in CR LF; and one long enough to be read on
  // helper threads, which read the lines that matter there.
  for (const std::size_t size : {std::size_t{6} * kLogBufferSize, std::size_t{kLogParallelFrom} + (3u << 20)}) {
    // Leaves out only the long log where threads cannot be started; the shorter one is tested in
    // any case.
    if (size > kLogParallelFrom && !platform::threadsStartHere()) continue;
    std::string text;
    // A fixed start value, so a log that fails can be made again by running the same program.
    std::uint64_t random = 12345;
    const auto next = [&random](std::uint64_t below) {
      // The multiplication wraps at 64 bits, which is well defined for unsigned numbers. The low
      // bits of such a generator repeat after a short time, so the upper 31 are used; `below`
      // therefore has to stay under 2^31 and must not be 0.
      random = random * 6364136223846793005u + 1442695040888963407u;
      return (random >> 33) % below;
    };
    // The long log spans the 1st to about the 20th, its lines closer.
    const bool longLog = size > kLogParallelFrom;
    const int firstDay = longLog ? 1 : 20;
    int second = 0;
    // `second` counts from midnight of the first day and is split into day and time. With 20 as
    // the first day, 90061 is one day, one hour, one minute and one second on, which gives "21 Dec
    // 01:01:01".
    const auto at = [&second, firstDay]() {
      char stamp[32];
      std::snprintf(stamp, sizeof stamp, "%02d Dec %02d:%02d:%02d", firstDay + second / 86400, second / 3600 % 24,
                    second / 60 % 60, second % 60);
      return std::string(stamp);
    };
    // The test's own list of sessions to end, not a copy of the reader's state. A number drawn
    // twice stands here twice, while the reader gives up the earlier session at the second start,
    // so some ends made from this list find nothing open.
    std::vector<int> open;
    while (text.size() < size) {
      // Steps of 0 to 39 seconds, or 0 to 19 in the long log. Time does not run backwards, and a
      // step of 0 puts several lines in one second, where the order of starts and ends matters.
      second += static_cast<int>(next(longLog ? 20 : 40));
      const int kind = static_cast<int>(next(10));
      // Dividing by 4 up to 14 times spreads the numbers over all widths. A draw of 999999999
      // stays at 1000000000 with no division, becomes 954 after ten and 4 after fourteen. The 1
      // added keeps the number from being 0.
      const int number = static_cast<int>(next(1000000000) / (std::uint64_t{1} << (2 * next(15))) + 1);
      std::string line;
      // With no session open a start is written whatever the draw, so the next branch has
      // something to choose from and `next` is not asked for a number below 0 choices.
      if (kind < 2 || open.empty()) {
        line = next(2) == 0 ? in(at(), number) : out(at(), number);
        open.push_back(number);
      } else if (kind < 4) {
        const std::size_t which = next(open.size());
        // About a third of the ends are the manager's rc lines. There the session's number stands
        // in the parentheses, and the one in brackets is the manager's own, so a reader that took
        // the bracketed number would leave the session open.
        line = next(3) == 0 ? "  " + at() + " [1] rc(" + std::to_string(open[which]) + ")=0" : done(at(), open[which]);
        open.erase(open.begin() + static_cast<long>(which));
      } else if (kind < 5) {
        // An end for a number drawn afresh, which mostly belongs to no open session and must then
        // be ignored. A small number may happen to match one; both passes then have to end it
        // alike.
        line = "  " + at() + " [1] rc(" + std::to_string(number) + ")=0";
      } else {
        // Filler of up to 199 characters in a third of these lines and up to 19 in the rest, so
        // that the block boundaries fall at varied places within the lines.
        line = other(at(), number) + std::string(next(3) == 0 ? next(200) : next(20), 'y');
      }
      text += line + (next(4) == 0 ? "\r\n" : "\n");
    }
    write("binkd.log", text);
    ActivityRecord taken = resumingAt({0, 0});
    passFile(taken, log, kDec23);
    ActivityRecord plain = resumingAt({0, 0});
    passEveryLine(plain, log, kDec23);
    // Makes sure the log counted something at all. Two passes that both found nothing would agree
    // in each of the comparisons that follow.
    EXPECT_NE(plain.hourMinutes, HourTable{}) << size;
    EXPECT_EQ(taken.hourMinutes, plain.hourMinutes) << size;
    EXPECT_EQ(taken.logDate, plain.logDate) << size;
    EXPECT_EQ(taken.logTime, plain.logTime) << size;
  }
}
