#include "collect/opus_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "collect/opus_store.h"
#include "platform/string_sink.h"

namespace {

// Each test runs in a scratch directory of its own, where the store lives.
class OpusLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() /
           ("opus_log_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
    settings_.bbsSystem = BbsSystem::Opus;
    settings_.opusLogPath = "OPUS.LOG";
  }
  void TearDown() override {
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(dir_);
  }

  void writeLog(const std::vector<std::string>& lines) {
    std::ofstream out("OPUS.LOG", std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
  }
  void writeStore(const ActivityRecord& record) {
    ActivityBytes bytes = encodeActivityRecord(record);
    std::ofstream("TIMELOG.OPS", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  ActivityRecord run() {
    platform::Console console(sink_, platform::Console::Rendering::Transcript);
    readOpusLog(settings_, console);
    console.finish();
    return readOpusStore(settings_);
  }

  std::filesystem::path home_;
  std::filesystem::path dir_;
  Settings settings_;
  platform::StringSink sink_;
};

// A store that already has its first date, so that the dates of these lines
// matter only for their order.
ActivityRecord started() {
  ActivityRecord record;
  record.firstDate = "04-25-90";
  return record;
}

using Hours = std::map<int, int>;

Hours nonZero(const HourTable& hours) {
  Hours out;
  for (int h = 0; h < 24; ++h) {
    if (hours[h] != 0) out[h] = hours[h];
  }
  return out;
}

TEST_F(OpusLogTest, SessionsIntoTheHours) {
  struct Case {
    const char* what;
    std::vector<std::string> log;
    Hours hours;
  } cases[] = {
      {"one session within an hour",
       {"# 25 Apr 14:10:00 BINK CONNECT 2400", "+ 25 Apr 14:11:00 OPUS Begin", "+ 25 Apr 14:30:00 OPUS End",
        "+ 25 Apr 14:30:05 BINK Begin"},
       {{14, 21}}},
      {"across the full hour",
       {"# 25 Apr 14:50:00 BINK CONNECT 2400", "+ 25 Apr 14:51:00 OPUS Begin", "+ 25 Apr 15:10:00 OPUS End",
        "+ 25 Apr 15:10:05 BINK Begin"},
       {{14, 11}, {15, 10}}},
      {"across midnight",
       {"# 25 Apr 23:50:00 BINK CONNECT 2400", "+ 25 Apr 23:51:00 OPUS Begin", "+ 25 Apr 00:10:00 OPUS End",
        "+ 25 Apr 00:10:05 BINK Begin"},
       {{23, 11}, {0, 10}}},
      {"a restart without end lines drops the first call",
       {"# 25 Apr 14:00:00 BINK CONNECT 2400", "+ 25 Apr 14:01:00 BINK Begin", "# 25 Apr 14:10:00 BINK CONNECT 2400",
        "+ 25 Apr 14:30:00 OPUS End", "+ 25 Apr 14:30:05 BINK Begin"},
       {{14, 21}}},
      {"end lines without a start",
       {"+ 25 Apr 14:11:00 OPUS Begin", "+ 25 Apr 14:30:00 OPUS End", "+ 25 Apr 14:30:05 BINK Begin"},
       {}},
      {"end lines that end the log",
       {"# 25 Apr 14:10:00 BINK CONNECT 2400", "+ 25 Apr 14:11:00 OPUS Begin", "+ 25 Apr 14:30:00 OPUS End"},
       {}},
      {"a start line right after the end lines counts both sessions with their own times",
       {"# 25 Apr 14:10:00 BINK CONNECT 2400", "+ 25 Apr 14:30:00 OPUS End", "# 25 Apr 14:40:00 BINK CONNECT 2400",
        "+ 25 Apr 14:45:00 OPUS End", "+ 25 Apr 14:45:05 BINK Begin"},
       {{14, 27}}},
  };
  for (const Case& c : cases) {
    writeStore(started());
    writeLog(c.log);
    EXPECT_EQ(nonZero(run().hourMinutes), c.hours) << c.what;
  }
}

TEST_F(OpusLogTest, CountersStopAt65535) {
  ActivityRecord record = started();
  record.hourMinutes[14] = 65530;
  writeStore(record);
  writeLog({"# 25 Apr 14:10:00 BINK CONNECT 2400", "+ 25 Apr 14:30:00 OPUS End", "+ 25 Apr 14:30:05 BINK Begin"});
  EXPECT_EQ(run().hourMinutes[14], 65535);
}

TEST_F(OpusLogTest, ASecondRunOverTheSameLogChangesNothing) {
  writeStore(started());
  writeLog({"# 25 Apr 14:10:00 BINK CONNECT 2400", "+ 25 Apr 14:30:00 OPUS End", "+ 25 Apr 14:30:05 BINK Begin",
            "# 25 Apr 15:10:00 BINK CONNECT 2400", "+ 25 Apr 15:30:00 OPUS End"});
  ActivityRecord first = run();
  ActivityRecord second = run();
  EXPECT_EQ(nonZero(first.hourMinutes), (Hours{{14, 21}}));
  EXPECT_EQ(second.hourMinutes, first.hourMinutes);
  EXPECT_EQ(second.logDate, first.logDate);
  EXPECT_EQ(second.logTime, 143005);
}

TEST_F(OpusLogTest, DebugTraceOfACountedSession) {
  settings_.debug = true;
  ActivityRecord record = started();
  record.hourMinutes[14] = 120;
  writeStore(record);
  writeLog({"# 25 Apr 14:10:00 BINK CONNECT 2400", "+ 25 Apr 14:11:00 OPUS Begin", "+ 25 Apr 14:30:00 OPUS End",
            "+ 25 Apr 14:30:05 BINK Begin"});
  run();
  // The trace names the session's second end line; its date line depends on
  // the year of the run, so only its fixed parts are looked at.
  EXPECT_NE(sink_.text.find("\n+ 25 Apr 14:30:00 OPUS End\nDate: 25 Apr "), std::string::npos) << sink_.text;
  EXPECT_NE(sink_.text.find(" 14h 21 min ==  hrs(14h): 141 min\n"), std::string::npos) << sink_.text;
}

}  // namespace
