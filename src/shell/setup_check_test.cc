/*
 * Runs checkSetup on a small QuickBBS directory and compares the whole text of its findings, so
 * their wording, their order and the absence of others are all held fast. The fixture makes the
 * scratch directory the current one, because the control file, the time log and the stores are
 * looked up by bare name. Each check() rewrites only BUSYHOUR.CTL, so a second call in the same
 * case still sees the other files the case has made or removed.
 */
#include "shell/setup_check.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <string>

#include "platform/drive_map.h"
#include "platform/scratch_directory_test.h"

namespace {

// The findings one a line: "P " for a problem, "N " for a notice.
class StringReport final : public SetupReport {
 public:
  void problem(std::string_view text) override { lines += "P " + std::string(text) + "\n"; }
  void notice(std::string_view text) override { lines += "N " + std::string(text) + "\n"; }
  std::string lines;
};

// A fixed evening, so that judging a store's resume point does not depend on the machine's clock.
const platform::Moment kNow{{1992, 3, 5}, 20, 0, 0};

// A QuickBBS without CONFIG.BBS, its charts in TXT/ by TEXTPATH, before the
// change that each case makes.
class SetupCheck : public platform::ScratchDirectoryTest {
 protected:
  void SetUp() override {
    ScratchDirectoryTest::SetUp();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    std::filesystem::create_directory(dir_ / "TXT");
    std::string timeLog(71, '\0');
    // A length byte of 8 and eight characters, 9 bytes in all. The literal is in two parts because
    // a hex escape takes in every hex digit after it, and the date begins with digits.
    timeLog.replace(0, 9,
                    "\x08"
                    "01-11-92");
    write("TIMELOG.BBS", timeLog);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    // The mappings that checkSetup installs outlive its call; left in place they would reach the
    // next case.
    platform::clearDriveMappings();
    ScratchDirectoryTest::TearDown();
  }
  std::string check(const std::string& control) {
    write("BUSYHOUR.CTL", control);
    StringReport report;
    checkSetup(kNow, report);
    return report.lines;
  }
  std::filesystem::path previous_;
};

// Only a notice, because every case sets TEXTPATH; without it the missing file would be a problem.
constexpr const char* kNoConfig = "N CONFIG.BBS: notice: not found; charts go to TEXTPATH, no BBS name shown\n";

TEST_F(SetupCheck, ASoundSetupHasNoProblem) {
  EXPECT_EQ(check("TEXTPATH TXT/\r\n"), kNoConfig);
  // Blanks and tabs after a path are not part of it.
  EXPECT_EQ(check("TEXTPATH TXT/ \t\r\n"), kNoConfig);
  // A directory named without its separator gets one.
  EXPECT_EQ(check("TEXTPATH TXT\r\n"), kNoConfig);
}

TEST_F(SetupCheck, ChartsThatWouldGoElsewhereOrNowhere) {
  // TXX names no directory and has no separator, so it becomes a prefix: TXX + HBAR.ASC. With the
  // separator, below, it is a directory that must exist; it is asked about once, so both charts
  // together give one line.
  EXPECT_EQ(check("TEXTPATH TXX\r\n"),
            std::string(kNoConfig) +
                "P TEXTPATH TXX: charts would be written as TXXHBAR.ASC; add a separator or create the directory\n");
  EXPECT_EQ(check("TEXTPATH TXX/\r\n"),
            std::string(kNoConfig) + "P TEXTPATH TXX/: no such directory (exit 3); create it or set TEXTPATH\n");
  // 4 + 70 + 1 = 75 characters, of which the field keeps 66: TXT/ and 62 letters. The closing
  // separator goes with the cut, so what is left is a prefix again. This cut is found when the
  // charts' directory is worked out, hence after the configuration's notice.
  std::string dir = "TXT/" + std::string(70, 'd') + "/";
  EXPECT_EQ(check("TEXTPATH " + dir + "\r\n"),
            std::string(kNoConfig) +
                "P BUSYHOUR.CTL: TEXTPATH as the charts' directory is 75 characters, longer than its field (66): a "
                "run keeps 'TXT/" +
                std::string(62, 'd') + "' and drops '" + std::string(8, 'd') + "/'; shorten it\n" + "P TEXTPATH TXT/" +
                std::string(62, 'd') + ": charts would be written as TXT/" + std::string(62, 'd') +
                "HBAR.ASC; add a separator or create the directory\n");
}

TEST_F(SetupCheck, ValuesCutAndMailWithoutItsLog) {
  write("FD.LOG", "");
  // The cut of AVG is found while the control file is read, so it comes before the notice: 7
  // characters, 4 kept, 3 dropped.
  EXPECT_EQ(check("TEXTPATH TXT/\r\nMAIL\r\nAVG Average\r\n"),
            "P BUSYHOUR.CTL: AVG is 7 characters, longer than its field (4): a run keeps 'Aver' and drops 'age'; "
            "shorten it\n" +
                std::string(kNoConfig) +
                "P BUSYHOUR.CTL: MAIL without MAILLOG, a run reads no FrontDoor log; add MAILLOG and the log's path\n");
  EXPECT_EQ(check("TEXTPATH TXT/\r\nMAIL\r\nMAILLOG FD.LOG  \r\n"), kNoConfig);
}

TEST_F(SetupCheck, WhatARunCannotReplace) {
  // Directories standing where files belong: they cannot be replaced, yet they are not read-only
  // files, so the advice is to remove them.
  std::filesystem::create_directory(dir_ / "TXT" / "HBAR.ANS");
  std::filesystem::create_directory(dir_ / "BUSYHOUR.DAT");
  write("FD.LOG", "");
  EXPECT_EQ(check("TEXTPATH TXT/\r\nMAIL\r\nMAILLOG FD.LOG\r\n"),
            std::string(kNoConfig) +
                "P BUSYHOUR.DAT: permission denied, a run cannot replace it (exit 5); remove what is in its place\n"
                "P TXT/HBAR.ANS: permission denied, a run cannot replace it (exit 5); remove what is in its place\n");
#ifndef _WIN32
  std::filesystem::remove(dir_ / "BUSYHOUR.DAT");
  std::filesystem::remove(dir_ / "TXT" / "HBAR.ANS");
  write("TXT/HBAR.ASC", "old");
  chmod(path("TXT/HBAR.ASC").c_str(), 0444);
  // One byte short of the 65 of a whole record.
  write("BUSYHOUR.DAT", std::string(64, '\0'));
  EXPECT_EQ(check("TEXTPATH TXT/\r\nMAIL\r\nMAILLOG FD.LOG\r\n"),
            std::string(kNoConfig) +
                "P BUSYHOUR.DAT: 64 bytes, not a whole record (65); remove it to start again\n"
                "P TXT/HBAR.ASC: read-only, a run cannot replace it (exit 5); make it writable\n");
  chmod(path("TXT/HBAR.ASC").c_str(), 0644);
#endif
}

TEST_F(SetupCheck, LogsThatAreNotThere) {
  // The finding repeats the path with its backslash, just as the control file has it.
  EXPECT_EQ(check("TEXTPATH TXT/\r\nMAIL\r\nMAILLOG LOGS\\FD.LOG\r\n"),
            std::string(kNoConfig) + "P LOGS\\FD.LOG: FrontDoor log not found; set MAILLOG to its path\n");
  std::filesystem::remove(dir_ / "TIMELOG.BBS");
  EXPECT_EQ(check("TEXTPATH TXT/\r\n"),
            std::string(kNoConfig) + "P TIMELOG.BBS: not found; run busyhour in the BBS's directory (-C DIR)\n");
}

}  // namespace
