#include "collect/binkd_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/string_sink.h"
#include "collect/counted_once_test.h"

namespace {

struct Case {
  const char* what;
  platform::Moment now;
  LogKey before;  // the resume point the run begins with
  std::vector<std::string> lines;
  std::vector<HourAdd> adds;
  LogKey after;
};

constexpr platform::Moment kDec23{{2026, 12, 23}, 18, 0, 0};
constexpr platform::Moment kJan2{{2027, 1, 2}, 12, 0, 0};

ActivityRecord resumingAt(LogKey key) {
  ActivityRecord record;
  record.firstDate = "12-01-26";
  record.logDate = key.date;
  record.logTime = key.time;
  return record;
}

// 'dd Mmm hh:mm:ss' and a process number into a line of each kind.
std::string in(const std::string& at, int n) { return "+ " + at + " [" + std::to_string(n) + "] incoming session with 127.0.0.1"; }
std::string out(const std::string& at, int n) {
  return "+ " + at + " [" + std::to_string(n) + "] outgoing session with 127.0.0.1:24554";
}
std::string done(const std::string& at, int n) {
  return "+ " + at + " [" + std::to_string(n) + "] done (from 2:1/2@fidonet, OK, S/R: 0/0 (0/0 bytes))";
}
std::string other(const std::string& at, int n) { return "+ " + at + " [" + std::to_string(n) + "] addr: 2:1/2@fidonet"; }
std::string begin(const std::string& at, int n) {
  return "  " + at + " [" + std::to_string(n) + "] BEGIN, binkd/1.1a-115/Linux -s binkd.cfg";
}

void pass(ActivityRecord& record, const Settings& settings, const platform::Moment& now,
          const std::vector<std::string>& lines, std::string* transcript = nullptr) {
  platform::StringSink sink;
  platform::Console console(sink, platform::Console::Rendering::Transcript);
  ProgressLine progress(console);
  BinkdLogLines reader(settings, record, console, now);
  for (const std::string& line : lines) reader.line(line, progress);
  progress.finish();
  console.finish();
  if (transcript != nullptr) *transcript = sink.text;
}

}  // namespace

TEST(BinkdLogLines, BusyPeriodsIntoHoursAndTheResumePoint) {
  const LogKey none{0, 0};
  const Case cases[] = {
      {"one session", kDec23, none,
       {"", begin("23 Dec 13:51:06", 14366), in("23 Dec 13:51:07", 15145), other("23 Dec 13:51:08", 15145),
        done("23 Dec 13:51:09", 15145)},
       {{13, 1}}, {261223, 135109}},
      {"two overlapping: counted once", kDec23, none,
       {in("23 Dec 10:00:00", 100), out("23 Dec 10:05:00", 200), done("23 Dec 10:20:00", 100),
        done("23 Dec 10:30:30", 200)},
       {{10, 31}}, {261223, 103030}},
      {"three deep, across an hour", kDec23, none,
       {in("23 Dec 10:00:00", 1), in("23 Dec 10:10:00", 2), out("23 Dec 10:20:00", 3), done("23 Dec 10:30:00", 1),
        done("23 Dec 10:45:00", 2), done("23 Dec 11:05:00", 3)},
       {{10, 60}, {11, 6}}, {261223, 110500}},
      {"one inside another", kDec23, none,
       {in("23 Dec 10:00:00", 1), out("23 Dec 10:10:00", 2), done("23 Dec 10:20:00", 2), done("23 Dec 10:40:00", 1)},
       {{10, 41}}, {261223, 104000}},
      {"a start in the second the period ended begins a new one", kDec23, none,
       {in("23 Dec 10:00:00", 1), done("23 Dec 10:10:00", 1), in("23 Dec 10:10:00", 2), done("23 Dec 10:20:00", 2)},
       {{10, 22}}, {261223, 102000}},
      {"a start line before the end line of the same second: one period", kDec23, none,
       {in("23 Dec 10:00:00", 1), in("23 Dec 10:10:00", 2), done("23 Dec 10:10:00", 1), done("23 Dec 10:20:00", 2)},
       {{10, 21}}, {261223, 102000}},
      {"across two hours: the hour between gets its 60", kDec23, none,
       {out("23 Dec 10:50:00", 7), done("23 Dec 12:10:00", 7)},
       {{10, 10}, {11, 60}, {12, 11}}, {261223, 121000}},
      {"across midnight", kDec23, none,
       {in("22 Dec 23:50:00", 7), done("23 Dec 00:10:00", 7)},
       {{23, 10}, {0, 11}}, {261223, 1000}},
      {"across New Year", kJan2, none,
       {in("31 Dec 23:30:00", 7), done("01 Jan 00:15:30", 7)},
       {{23, 30}, {0, 16}}, {270101, 1530}},
      {"unmatched ends are ignored", kDec23, {261222, 0},
       {done("23 Dec 09:00:00", 300), in("23 Dec 10:00:00", 301), done("23 Dec 10:00:45", 301),
        done("23 Dec 10:01:00", 301)},
       {{10, 1}}, {261223, 100045}},
      {"a restart gives up the open sessions", kDec23, none,
       {in("23 Dec 10:00:00", 10), "", begin("23 Dec 10:30:00", 20), done("23 Dec 10:40:00", 10),
        in("23 Dec 10:50:00", 21), done("23 Dec 10:55:00", 21)},
       {{10, 6}}, {261223, 105500}},
      {"a session left open by a killed binkd waits", kDec23, {261222, 120000},
       {in("23 Dec 10:00:00", 1), other("23 Dec 10:00:05", 1)},
       {}, {261222, 120000}},
      {"given up inside a period: the sessions that ended count", kDec23, none,
       {in("23 Dec 10:00:00", 1), in("23 Dec 10:05:00", 2), done("23 Dec 10:10:00", 2), begin("23 Dec 11:00:00", 9)},
       {{10, 6}}, {261223, 101000}},
      {"a number used again gives up its open session", kDec23, none,
       {in("23 Dec 10:00:00", 5), out("23 Dec 10:20:00", 5), done("23 Dec 10:25:00", 5)},
       {{10, 6}}, {261223, 102500}},
      {"a session open for a day is given up", kDec23, none,
       {in("22 Dec 09:00:00", 7), in("23 Dec 09:00:00", 8), done("23 Dec 09:10:00", 8), done("23 Dec 09:20:00", 7)},
       {{9, 11}}, {261223, 91000}},
      {"an end at the resume point whose start lies before it", kDec23, {261223, 102000},
       {in("23 Dec 10:00:00", 1), done("23 Dec 10:20:00", 1), in("23 Dec 10:30:00", 2), done("23 Dec 10:31:00", 2)},
       {{10, 2}}, {261223, 103100}},
      {"a period wholly in the resume second is not counted again", kDec23, {261223, 100000},
       {in("23 Dec 10:00:00", 1), done("23 Dec 10:00:00", 1), in("23 Dec 10:00:00", 2), done("23 Dec 10:00:30", 2)},
       {{10, 1}}, {261223, 100030}},
      {"lines after the present moment count nothing", kDec23, none,
       {in("23 Dec 17:50:00", 1), done("23 Dec 17:59:59", 1), in("23 Dec 18:00:01", 2), done("23 Dec 18:10:00", 2)},
       {{17, 10}}, {261223, 175959}},
      {"a resume point of 1999 lies before 2026", kDec23, {991230, 120000},
       {in("23 Dec 10:00:00", 1), done("23 Dec 10:00:30", 1)},
       {{10, 1}}, {261223, 100030}},
      {"a clock in 1970: the lines lie after it, nothing counts", platform::Moment{{1970, 1, 1}, 0, 1, 0}, none,
       {in("23 Dec 10:00:00", 1), done("23 Dec 10:00:30", 1)},
       {}, {0, 0}},
      {"numbers of every width, and lines of no one's", kDec23, none,
       {"garbage", "+ 23 Dec 10:00:00 [] done (", in("23 Dec 10:00:00", 1), out("23 Dec 10:01:00", 1234567),
        "+ 23 Xyz 10:02:00 [1] done (from", done("23 Dec 10:02:00", 1), "+ 23 Dec 25:00:00 [1234567] done (",
        done("23 Dec 10:03:00", 1234567)},
       {{10, 4}}, {261223, 100300}},
  };
  Settings settings;
  for (const Case& c : cases) {
    expectCountedOnce(
        resumingAt(c.before), [&](ActivityRecord& record) { pass(record, settings, c.now, c.lines); }, c.adds,
        c.after, c.what);
  }
}

// A run that stopped after any line k, followed by one over the whole log
// (the log grew in between), leaves the store one run over it leaves.
TEST(BinkdLogLines, AnyRunStoppedOnTheWayCountsEveryPeriodOnce) {
  const std::vector<std::vector<std::string>> logs = {
      {"", begin("22 Dec 23:00:00", 1), in("22 Dec 23:10:00", 11), other("22 Dec 23:10:01", 11),
       out("22 Dec 23:20:00", 12), done("22 Dec 23:40:00", 11), in("22 Dec 23:45:00", 13),
       done("23 Dec 00:05:00", 12), done("23 Dec 00:06:10", 13), in("23 Dec 00:06:10", 14),
       done("23 Dec 00:09:00", 14), in("23 Dec 01:00:00", 15), in("23 Dec 01:00:30", 16),
       done("23 Dec 01:00:40", 16), in("23 Dec 01:01:00", 17), done("23 Dec 01:02:00", 17),
       done("23 Dec 01:30:00", 15)},
      {in("23 Dec 09:00:00", 1), out("23 Dec 09:10:00", 2), done("23 Dec 09:20:00", 2), begin("23 Dec 09:30:00", 3),
       in("23 Dec 09:40:00", 4), out("23 Dec 09:41:00", 4), done("23 Dec 09:42:00", 4), done("23 Dec 09:43:00", 1),
       in("23 Dec 10:00:00", 5), in("23 Dec 10:00:00", 6), done("23 Dec 10:00:00", 5), done("23 Dec 10:59:00", 6),
       in("23 Dec 11:00:00", 7), other("23 Dec 11:00:01", 7)},
  };
  Settings settings;
  for (std::size_t l = 0; l < logs.size(); ++l) {
    const std::vector<std::string>& log = logs[l];
    ActivityRecord whole = resumingAt({0, 0});
    pass(whole, settings, kDec23, log);
    for (std::size_t k = 0; k <= log.size(); ++k) {
      ActivityRecord split = resumingAt({0, 0});
      pass(split, settings, kDec23, std::vector<std::string>(log.begin(), log.begin() + static_cast<long>(k)));
      pass(split, settings, kDec23, log);
      EXPECT_EQ(split.hourMinutes, whole.hourMinutes) << "log " << l << ", stopped after line " << k;
      EXPECT_EQ(split.logDate, whole.logDate) << "log " << l << ", stopped after line " << k;
      EXPECT_EQ(split.logTime, whole.logTime) << "log " << l << ", stopped after line " << k;
    }
  }
}

TEST(BinkdLogLines, FirstDateFromTheFirstLineOfBinkd) {
  Settings settings;
  ActivityRecord record;
  pass(record, settings, kDec23, {"", "garbage", begin("21 Dec 13:51:06", 1), in("22 Dec 10:00:00", 2)});
  EXPECT_EQ(record.firstDate, "12-21-26");
}

TEST(BinkdLogLines, DebugReportOfEachPeriod) {
  Settings settings;
  settings.debug = true;
  ActivityRecord record = resumingAt({0, 0});
  std::string transcript;
  pass(record, settings, kDec23,
       {in("23 Dec 10:50:00", 1), out("23 Dec 11:00:00", 2), done("23 Dec 11:10:00", 1), done("23 Dec 11:30:00", 2)},
       &transcript);
  EXPECT_NE(transcript.find("\n\n" + done("23 Dec 11:30:00", 2) +
                            "\nDate: 23 Dec 26 10h 10 min, 11h 31 min ==  hrs(10h): 10 min,  hrs(11h): 31 min\n"),
            std::string::npos)
      << transcript;
}
