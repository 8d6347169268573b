#include "collect/log_pass.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/console_reporter.h"
#include "collect/binkd_log.h"
#include "collect/binkley_log.h"
#include "collect/frontdoor_log.h"
#include "collect/gzip_bytes_test.h"
#include "collect/opus_log.h"
#include "platform/dos_error.h"
#include "platform/exit_code.h"
#include "platform/scratch_directory_test.h"
#include "platform/string_sink.h"

namespace {

constexpr platform::Date kToday{1992, 12, 31};
constexpr platform::Moment kNow{kToday, 23, 59, 59};

// Hands every line to the reader: no line is passed over.
class EveryLine final : public LogLineHandler {
 public:
  explicit EveryLine(LogLineHandler& inner) : inner_(inner) {}
  void line(std::string_view text, ProgressLine& progress) override { inner_.line(text, progress); }
  bool unixLines() const override { return inner_.unixLines(); }

 private:
  LogLineHandler& inner_;
};

// Hands on everything, and counts the lines the reader was handed.
class Counted final : public LogLineHandler {
 public:
  explicit Counted(LogLineHandler& inner) : inner_(inner) {}
  void line(std::string_view text, ProgressLine& progress) override {
    ++lines;
    inner_.line(text, progress);
  }
  const LineFilter* filter() const override { return inner_.filter(); }
  const LineRun* run() const override { return inner_.run(); }
  bool lastOfRun(std::string_view text) override { return inner_.lastOfRun(text); }
  bool unixLines() const override { return inner_.unixLines(); }
  int lines = 0;

 private:
  LogLineHandler& inner_;
};

class Random {
 public:
  std::uint32_t below(std::uint32_t n) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>((state_ >> 33) % n);
  }

 private:
  std::uint64_t state_ = 12345;
};

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A log of every kind of line the readers tell apart, and many they must not
// mistake for them: mostly later and later, now and then back in time, with
// long lines, empty lines and lines across the blocks of the line reader.
std::string mixedLog(bool frontDoor, std::size_t bytes) {
  static const char* const texts[] = {
      "BINK CONNECT 2400",
      "BINK Connect 9600",
      "BINK End of connection",
      "BINK END",
      "BINK Sent-Z A.MO0",
      "BINK Address 2:2454/130",
      "OPUS Begin",
      "Opus menu",
      "OPUS End",
      "OPU",
      "BINK Begin",
      "Connect 2400",
  };
  static const char markers[] = {'#', '*', '+', ' ', ':', '~', '$', '-', '='};
  Random random;
  std::string log;
  int day = 1;
  int month = 0;
  int seconds = 0;
  while (log.size() < bytes) {
    if (random.below(100) == 0) seconds -= static_cast<int>(random.below(4000));  // back in time
    seconds += static_cast<int>(random.below(90));
    if (seconds < 0) seconds = 0;
    if (seconds >= 86400) {
      seconds -= 86400;
      if (++day > 28) {
        day = 1;
        month = (month + 1) % 12;
      }
      if (frontDoor) {
        char line[64];
        std::snprintf(line, sizeof line, "----------  Mon %02d %s 92, FrontDoor 2.02\r\n", day, kMonths[month]);
        log += line;
      }
    }
    char stamp[32];
    if (frontDoor) {
      std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d  ", seconds / 3600, seconds / 60 % 60, seconds % 60);
    } else {
      std::snprintf(stamp, sizeof stamp, "%02d %s %02d:%02d:%02d ", day, kMonths[month], seconds / 3600,
                    seconds / 60 % 60, seconds % 60);
    }
    const std::uint32_t kind = random.below(100);
    if (kind < 2) {
      log += "\r\n";
    } else if (kind < 4) {
      log += std::string(1, markers[random.below(9)]) + " " + stamp + std::string(300, 'L') + "\r\n";
    } else if (kind < 30 && !frontDoor) {
      // Runs of OPUS lines, as in a caller's session, most after a start.
      if (random.below(3) != 0) log += std::string("# ") + stamp + "BINK CONNECT 2400\r\n";
      for (std::uint32_t n = random.below(40); n > 0; --n) {
        seconds += static_cast<int>(random.below(5));
        if (seconds >= 86400) seconds = 86399;
        char line[64];
        std::snprintf(line, sizeof line, "%c %02d %s %02d:%02d:%02d OPUS line\r\n", random.below(2) ? '+' : ' ', day,
                      kMonths[month], seconds / 3600, seconds / 60 % 60, seconds % 60);
        log += line;
      }
    } else {
      // Drawn one after the other: the operands of + are evaluated in no
      // fixed order, and each compiler has its own (the text comes first, as
      // x86 GCC had it).
      const char* text = texts[random.below(12)];
      const char marker = markers[random.below(9)];
      log += std::string(1, marker) + " " + stamp + text + "\r\n";
    }
  }
  return log;
}

// A binkd log: processes whose numbers change their width now and then, many
// sessions at once, most lines neither start nor end, LF and CR LF line
// ends, empty lines, long lines, lines across the blocks of the reader, and
// now and then a restart or a step back in time.
std::string binkdLog(std::size_t bytes) {
  static const char* const texts[] = {
      "incoming session with 127.0.0.1",
      "outgoing session with 10.0.0.1:24554",
      "done (from 2:1/2@fidonet, OK, S/R: 0/0 (0/0 bytes))",
      "BEGIN, binkd/1.1a-115/Linux -s binkd.cfg",
      "session with 127.0.0.1 (127.0.0.1)",
      "got signal #15.",
      "process 14711 exited by signal 9",
      "rc(14712)=1",
      "done",
      "incoming session",
      "BEGIN",
      "Done (x)",
  };
  // What binkd writes between them.
  static const char* const others[] = {
      "addr: 2:1/2@fidonet",
      "call to 2:1/2@fidonet",
      "session in CRYPT mode",
      "rcvd: 0000abcd.pkt (120, 3.1 CPS)",
      "pwd protected session (MD5)",
      "Remote supports EXTCMD mode",
      "sending /var/spool/ftn/0000abcd.pkt as 0000abcd.pkt",
      "sent: /var/spool/ftn/0000abcd.pkt (120, 3.1 CPS, 2:1/2@fidonet)",
      "SYS Joe's Point",
      "ZYZ Joe Sysop",
      "LOC Moscow, Russia",
      "NDL 115200,TCP,BINKP",
      "TIME Fri, 25 Dec 2026 10:00:00 +0100",
      "VER binkd/1.1a-115/Linux binkp/1.1",
      "trying 10.0.0.1 [10.0.0.1]...",
      "connected",
  };
  static const char levels[] = {'+', '-', ' ', '?', '!'};
  static const unsigned widths[] = {1, 3, 4, 5, 5, 5, 5, 6};
  Random random;
  std::string log;
  int day = 1;
  int seconds = 0;
  unsigned numbers[6] = {14711, 14712, 20012, 99999, 38001, 24000};
  while (log.size() < bytes) {
    if (random.below(200) == 0) seconds -= static_cast<int>(random.below(600));
    seconds += static_cast<int>(random.below(40));
    if (seconds < 0) seconds = 0;
    if (seconds >= 86400) {
      seconds -= 86400;
      day = day % 28 + 1;
    }
    // Now and then the numbers pass a power of ten, or wrap round.
    if (random.below(1000) == 0) {
      const unsigned width = widths[random.below(8)];
      for (unsigned& n : numbers) {
        n = random.below(9) + 1;
        for (unsigned i = 1; i < width; ++i) n = n * 10 + random.below(10);
      }
    }
    const unsigned number = numbers[random.below(6)];
    char head[48];
    std::snprintf(head, sizeof head, "%c %02d Dec %02d:%02d:%02d [%u] ", levels[random.below(5)], day, seconds / 3600,
                  seconds / 60 % 60, seconds % 60, number);
    const std::uint32_t kind = random.below(100);
    const char* end = random.below(4) == 0 ? "\r\n" : "\n";
    if (kind < 2) {
      log += end;
    } else if (kind < 3) {
      log += std::string(head) + std::string(300, 'L') + end;
    } else {
      std::uint32_t text = random.below(100);
      // Starts, ends and restarts; now and then a text that is nearly one.
      if (text < 18) {
        text = text < 3 ? 0 : text < 6 ? 1 : text < 10 ? 2 : text < 11 ? 3 : text < 15 ? 4 + text % 4 : 8 + text % 4;
        log += std::string(head) + texts[text] + end;
      } else {
        log += std::string(head) + others[text % std::size(others)] + end;
      }
    }
  }
  return log;
}

struct Outcome {
  ActivityRecord record;
  std::string transcript;
  int linesHandled;
  LogReading reading;
};

bool operator==(const ActivityRecord& a, const ActivityRecord& b) {
  return a.firstDate == b.firstDate && a.logDate == b.logDate && a.logTime == b.logTime &&
         a.hourMinutes == b.hourMinutes;
}

// `make` gives the reader of a pass, for its settings, store and reporter.
template <typename Make>
Outcome pass(const std::string& path, const Make& make, ActivityRecord record, bool everyLine) {
  Settings settings;
  platform::StringSink sink;
  platform::Console console(sink, platform::Console::Rendering::Transcript);
  ConsoleReporter reporter(console, settings.debug);
  ProgressLine progress(reporter);
  auto reader = make(settings, record, reporter);
  EveryLine every(reader);
  Counted counted(reader);
  const LogReading reading =
      passOverLog(path, "Reading.", reporter, progress, everyLine ? static_cast<LogLineHandler&>(every) : counted);
  EXPECT_EQ(reading.log, path);
  progress.finish();
  console.finish();
  return {record, sink.text, counted.lines, reading};
}

class LogPassTest : public platform::ScratchDirectoryTest {
 protected:
  // The pass that passes over lines ends exactly as the one that reads them
  // all, from a new store and again from the store it left.
  template <typename Make>
  void expectSamePasses(bool frontDoor, const Make& make) {
    expectSamePasses(mixedLog(frontDoor, 600000), '\r', make);
  }
  template <typename Make>
  void expectSamePasses(const std::string& log, char lineEnd, const Make& make) {
    const std::string path = (dir_ / "TEST.LOG").string();
    std::ofstream(path, std::ios::binary) << log;
    Outcome fast = pass(path, make, ActivityRecord(), false);
    Outcome slow = pass(path, make, ActivityRecord(), true);
    EXPECT_EQ(fast.reading.end, LogReading::End::Whole);
    EXPECT_TRUE(fast.record == slow.record);
    EXPECT_EQ(fast.transcript, slow.transcript);
    int counted = 0;
    for (std::uint16_t minutes : slow.record.hourMinutes) counted += minutes;
    EXPECT_GT(counted, 300);
    // Most lines were passed over.
    EXPECT_LT(fast.linesHandled, static_cast<int>(std::count(log.begin(), log.end(), lineEnd)) / 4);

    Outcome fastAgain = pass(path, make, fast.record, false);
    Outcome slowAgain = pass(path, make, slow.record, true);
    EXPECT_TRUE(fastAgain.record == slowAgain.record);
    EXPECT_EQ(fastAgain.transcript, slowAgain.transcript);
  }
};

// The log cut in two at a line's end, the first part being what logrotate
// moved aside: every reader, passing over lines or reading all, ends as over
// the whole log, the counter on the screen included.
class RotatedLogPassTest : public LogPassTest {
 protected:
  template <typename Make>
  void expectOneLog(const std::string& log, const Make& make) {
    const std::string path = (dir_ / "TEST.LOG").string();
    std::ofstream(path, std::ios::binary) << log;
    const Outcome whole = pass(path, make, ActivityRecord(), false);
    for (const double at : {0.0, 0.3, 0.999}) {
      std::size_t cut = log.find('\n', static_cast<std::size_t>(at * static_cast<double>(log.size())));
      cut = cut == std::string::npos ? log.size() : cut + 1;
      for (const bool gzip : {false, true}) {
        const std::string what = std::string(gzip ? ".1.gz" : ".1") + " of " + std::to_string(cut) + " bytes";
        write(gzip ? "TEST.LOG.1.gz" : "TEST.LOG.1", gzip ? gzipBytes(log.substr(0, cut)) : log.substr(0, cut));
        write("TEST.LOG", log.substr(cut));
        for (const bool everyLine : {false, true}) {
          const Outcome split = pass(path, make, ActivityRecord(), everyLine);
          EXPECT_TRUE(split.record == whole.record) << what;
          EXPECT_EQ(split.transcript, whole.transcript) << what;
        }
        std::filesystem::remove(this->path(gzip ? "TEST.LOG.1.gz" : "TEST.LOG.1"));
      }
    }
  }
};

TEST_F(RotatedLogPassTest, BinkleyRotatedPartAndLogAreOneLog) {
  expectOneLog(mixedLog(false, 300000), [](const Settings& settings, ActivityRecord& record, Reporter& reporter) {
    return BinkleyLogLines(settings, record, reporter, kNow);
  });
}

TEST_F(RotatedLogPassTest, FrontDoorRotatedPartAndLogAreOneLog) {
  expectOneLog(mixedLog(true, 300000), [](const Settings& settings, ActivityRecord& record, Reporter& reporter) {
    return FrontDoorLogLines(settings, record, reporter, kNow);
  });
}

TEST_F(RotatedLogPassTest, BinkdRotatedPartAndLogAreOneLog) {
  expectOneLog(binkdLog(300000), [](const Settings& settings, ActivityRecord& record, Reporter& reporter) {
    return BinkdLogLines(settings, record, reporter, platform::Moment{{2026, 12, 31}, 23, 0, 0});
  });
}

TEST_F(RotatedLogPassTest, OpusRotatedPartAndLogAreOneLog) {
  expectOneLog(mixedLog(false, 300000), [](const Settings& settings, ActivityRecord& record, Reporter& reporter) {
    return OpusLogLines(settings, record, reporter, kNow);
  });
}

const char* const kFrontDoorDate = "----------  Thu 05 Mar 92, FrontDoor 2.02\r\n";

Outcome frontDoorPass(const std::string& path, ActivityRecord record = ActivityRecord()) {
  return pass(
      path,
      [](const Settings& settings, ActivityRecord& r, Reporter& reporter) {
        return FrontDoorLogLines(settings, r, reporter, kNow);
      },
      record, false);
}

TEST_F(RotatedLogPassTest, TheEndOfTheRotatedPartEndsALine) {
  // The session starts in the part without a final CR LF and ends in the
  // log: 19:05:03 to 19:09:30 is 4 minutes and 27 seconds, counted as 5.
  write("FD.LOG.1", std::string(kFrontDoorDate) + "~ 19:05:03  Connect 2400");
  const Outcome outcome = frontDoorPass(write("FD.LOG", "$ 19:09:30  End of session\r\n"));
  EXPECT_EQ(outcome.record.hourMinutes[19], 5);
  EXPECT_EQ(outcome.record.logDate, 920305);
  EXPECT_EQ(outcome.record.logTime, 190930);
  // Three lines and the read that found the end; the "." of the end of the
  // pass cannot go left of the first column.
  EXPECT_EQ(outcome.transcript, "4.\n");
}

#ifndef _WIN32
TEST_F(RotatedLogPassTest, TheRotatedPartInAnyLetterCase) {
  write("FD.LOG.1", std::string(kFrontDoorDate) + "~ 10:00:00  Connect 2400\r\n");
  const Outcome outcome = frontDoorPass(write("fd.log", "$ 10:20:00  End of session\r\n"));
  EXPECT_EQ(outcome.record.hourMinutes[10], 21);
  EXPECT_EQ(outcome.record.logTime, 102000);
}
#endif

TEST_F(RotatedLogPassTest, ARunAfterTheRotationCountsWhatCameBeforeItOnce) {
  // The first run sees one session and the start of the next; the mailer
  // writes its end, then the log is rotated and a third session follows.
  const std::string first =
      std::string(kFrontDoorDate) + "~ 10:00:00  Connect 2400\r\n$ 10:20:00  End\r\n" + "~ 11:00:00  Connect 2400\r\n";
  const std::string log = write("FD.LOG", first);
  Outcome outcome = frontDoorPass(log);
  EXPECT_EQ(outcome.record.hourMinutes[10], 21);
  EXPECT_EQ(outcome.record.logTime, 102000);
  for (const bool gzip : {false, true}) {
    const std::string rotated = first + "$ 11:05:00  End\r\n";
    write(gzip ? "FD.LOG.1.gz" : "FD.LOG.1", gzip ? gzipBytes(rotated) : rotated);
    write("FD.LOG", "~ 12:00:00  Connect 2400\r\n$ 12:01:00  End\r\n");
    // 11:00 to 11:05 is 6 minutes, 12:00 to 12:01 is 2; 10's stay 21.
    const Outcome after = frontDoorPass(log, outcome.record);
    EXPECT_EQ(after.record.hourMinutes[10], 21) << gzip;
    EXPECT_EQ(after.record.hourMinutes[11], 6) << gzip;
    EXPECT_EQ(after.record.hourMinutes[12], 2) << gzip;
    EXPECT_EQ(after.record.logTime, 120100) << gzip;
    std::filesystem::remove(path(gzip ? "FD.LOG.1.gz" : "FD.LOG.1"));
  }
}

TEST_F(RotatedLogPassTest, ADamagedRotatedPartEndsThePassBeforeTheLog) {
  // Counting the log's session would move the resume point past whatever
  // the damaged part held.
  write("FD.LOG.1.gz", "not gzip");
  const Outcome outcome =
      frontDoorPass(write("FD.LOG", std::string(kFrontDoorDate) + "~ 10:00:00  Connect\r\n$ 10:20:00  End\r\n"));
  EXPECT_EQ(outcome.record.hourMinutes, HourTable{});
  EXPECT_EQ(outcome.record.logDate, 0);
  EXPECT_EQ(outcome.reading.end, LogReading::End::ReadFault);
  EXPECT_EQ(outcome.reading.failure.inHand, "FD.LOG.1.gz");
  EXPECT_EQ(outcome.reading.failure.dos.code, 30);
}

// The run in the directory of the BBS: BUSYHOUR.DAT is found there.
class InDirectory {
 public:
  explicit InDirectory(const std::filesystem::path& dir) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~InDirectory() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

TEST_F(RotatedLogPassTest, NoLogNoLinesWhateverTheRotatedPartHolds) {
  InDirectory here(dir_);
  write("FD.LOG.1", std::string(kFrontDoorDate) + "~ 10:00:00  Connect\r\n$ 10:20:00  End\r\n");
  Settings settings;
  settings.logs.mail = "FD.LOG";
  platform::StringSink sink;
  platform::Console console(sink, platform::Console::Rendering::Transcript);
  ConsoleReporter reporter(console, settings.debug);
  ActivityRecord record;
  FrontDoorLogLines lines(settings, record, reporter, kNow);
  EXPECT_EQ(passOverMailerLog("Reading.", settings, record, reporter, lines).end, LogReading::End::Missing);
  console.finish();
  EXPECT_EQ(sink.text, "BUSYHOUR - Datafile not found, creating new one.\nFrontDoor-Logfile not found: FD.LOG\n.\n");
  EXPECT_EQ(record.hourMinutes, HourTable{});
  EXPECT_EQ(record.logDate, 0);
  EXPECT_TRUE(std::filesystem::exists(path("BUSYHOUR.DAT")));
}

TEST_F(LogPassTest, BinkleyLinesPassedOverChangeNothing) {
  expectSamePasses(false, [](const Settings& settings, ActivityRecord& record, Reporter& reporter) {
    return BinkleyLogLines(settings, record, reporter, kNow);
  });
}

TEST_F(LogPassTest, FrontDoorLinesPassedOverChangeNothing) {
  expectSamePasses(true, [](const Settings& settings, ActivityRecord& record, Reporter& reporter) {
    return FrontDoorLogLines(settings, record, reporter, kNow);
  });
}

TEST_F(LogPassTest, BinkdLinesPassedOverChangeNothing) {
  expectSamePasses(binkdLog(600000), '\n', [](const Settings& settings, ActivityRecord& record, Reporter& reporter) {
    return BinkdLogLines(settings, record, reporter, platform::Moment{{2026, 12, 31}, 23, 0, 0});
  });
}

TEST_F(LogPassTest, OpusLinesPassedOverChangeNothing) {
  expectSamePasses(false, [](const Settings& settings, ActivityRecord& record, Reporter& reporter) {
    return OpusLogLines(settings, record, reporter, kNow);
  });
}

}  // namespace

namespace {

class MissingLogTest : public platform::ScratchDirectoryTest {};

TEST_F(MissingLogTest, ToldApartByWhatIsInTheLogsPlace) {
  write("FD.LOG", "x\r\n");
  std::filesystem::create_directory(dir_ / "LOGS");
  struct Case {
    std::string name;
    LogReading::End end;
    platform::FileAbsence absence;
  } cases[] = {
      {path("FD.LOG"), LogReading::End::Whole, platform::FileAbsence::NotFound},
      {path("fd.log"), LogReading::End::Whole, platform::FileAbsence::NotFound},
      {path("FD.LGO"), LogReading::End::Missing, platform::FileAbsence::NotFound},
      {path("NODIR/FD.LOG"), LogReading::End::Missing, platform::FileAbsence::NotFound},
      {path("LOGS"), LogReading::End::Missing, platform::FileAbsence::NotAFile},
      {"", LogReading::End::Missing, platform::FileAbsence::NotFound},
      {path("FD.*"), LogReading::End::Missing, platform::FileAbsence::NotFound},
  };
  for (const Case& c : cases) {
    const LogReading reading = missingLog(c.name);
    EXPECT_EQ(reading.end, c.end) << c.name;
    EXPECT_EQ(reading.absence, c.absence) << c.name;
    EXPECT_EQ(reading.log, c.name);
  }
}

}  // namespace

namespace {

// The failures of a log, as the run that meets them reports them.
class LogFailureTest : public platform::ScratchDirectoryTest {};

TEST_F(LogFailureTest, ALogThatDoesNotOpenEndsThePassOnItsShortName) {
  // A directory by the log's name opens as DOS's access denied.
  const std::string log = path("FRONTDOOR.LOG");
  std::filesystem::create_directory(log);
  for (const bool debug : {false, true}) {
    Settings settings;
    ActivityRecord record;
    StringReporter reporter(debug);
    ProgressLine progress(reporter);
    FrontDoorLogLines lines(settings, record, reporter, kNow);
    const LogReading reading = passOverLog(log, "Reading FrontDoor Logfile.", reporter, progress, lines);
    EXPECT_EQ(reading.end, LogReading::End::Failed);
    EXPECT_EQ(reading.failure.code, platform::exit_code::kAccessDenied);
    EXPECT_EQ(reading.failure.dos.code, platform::exit_code::kAccessDenied);
    EXPECT_EQ(reading.failure.name, log);
    // The console's report has always given the log's name cut to 12.
    EXPECT_EQ(reading.failure.inHand, "FRONTDOOR.LO");
    EXPECT_EQ(reporter.text(), debug ? "Reading FrontDoor Logfile.\n" : "");
  }
}

#ifndef _WIN32
TEST_F(LogFailureTest, AMailerPassEndsAtALogThatDoesNotOpenWithNothingSaved) {
  if (geteuid() == 0) GTEST_SKIP() << "root opens any file";
  InDirectory here(dir_);
  write("FD.LOG", std::string(kFrontDoorDate) + "~ 10:00:00  Connect\r\n$ 10:20:00  End\r\n");
  std::filesystem::permissions(path("FD.LOG"), std::filesystem::perms::none);
  Settings settings;
  settings.logs.mail = "FD.LOG";
  StringReporter reporter;
  ActivityRecord record;
  FrontDoorLogLines lines(settings, record, reporter, kNow);
  const LogReading reading = passOverMailerLog("Reading.", settings, record, reporter, lines);
  std::filesystem::permissions(path("FD.LOG"), std::filesystem::perms::owner_all);
  EXPECT_EQ(reading.end, LogReading::End::Failed);
  EXPECT_EQ(reading.failure.code, platform::exit_code::kAccessDenied);
  EXPECT_EQ(reading.failure.name, "FD.LOG");
  EXPECT_EQ(reading.failure.inHand, "FD.LOG");
  // The new store was made empty before the log was opened, and is left so.
  EXPECT_EQ(std::filesystem::file_size(path("BUSYHOUR.DAT")), 0u);
  EXPECT_EQ(reporter.text(), "BUSYHOUR - Datafile not found, creating new one.\nIncluding FrontDoor activity\n");
}
#endif

TEST_F(LogFailureTest, AReadFaultIsKeptForTheEndAndWhatWasCountedIsSaved) {
  InDirectory here(dir_);
  write("FD.LOG.1.gz", "not gzip");
  write("FD.LOG", std::string(kFrontDoorDate) + "~ 10:00:00  Connect\r\n$ 10:20:00  End\r\n");
  Settings settings;
  settings.logs.mail = "FD.LOG";
  StringReporter reporter;
  ActivityRecord record;
  FrontDoorLogLines lines(settings, record, reporter, kNow);
  const LogReading reading = passOverMailerLog("Reading.", settings, record, reporter, lines);
  EXPECT_EQ(reading.end, LogReading::End::ReadFault);
  EXPECT_EQ(reading.failure.code, platform::exit_code::kReadFault);
  EXPECT_EQ(reading.failure.dos.code, platform::exit_code::kReadFault);
  EXPECT_EQ(reading.failure.dos.errorClass, platform::dos_class::kBadFormat);
  // Standard error names the part whole; the console by the log's short
  // name and the part's suffix.
  EXPECT_EQ(reading.failure.name, "FD.LOG.1.gz");
  EXPECT_EQ(reading.failure.inHand, "FD.LOG.1.gz");
  // The failed read is the pass's one read; nothing was counted, and the
  // store is saved as it stands.
  EXPECT_EQ(reporter.text(), "BUSYHOUR - Datafile not found, creating new one.\nIncluding FrontDoor activity.1\n");
  EXPECT_EQ(record.hourMinutes, HourTable{});
  EXPECT_EQ(std::filesystem::file_size(path("BUSYHOUR.DAT")), kActivityRecordSize);
}

}  // namespace
