/*
 * Checks the short log name, the retrying open and the single probe, the last two on paths that do
 * not open as logs.
 */
#include "collect/log_open.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/console_reporter.h"
#include "platform/string_sink.h"

TEST(LogFileName, LastComponentCutTo12) {
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {
      {"C:\\FD\\FD.LOG", "FD.LOG"},
      {"/var/log/binkley.log", "binkley.log"},
      {"C:\\BINK/LOGS\\BINK.LOG", "BINK.LOG"},
      {"MAILER.LOG", "MAILER.LOG"},
      {"C:\\LOGS\\VERYLONGNAME.LOG", "VERYLONGNAME"},
      {"C:\\LOGS\\", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(logFileName(c.path), c.name) << c.path;
}

TEST(OpenLogWithRetry, AMissingLogIsTheFailureWithItsCodeOnTheLog) {
  StringReporter reporter;
  LineReader reader;
  std::vector<char> buffer(kLogBufferSize);
  const std::string log = ::testing::TempDir() + "NOSUCHLG.LOG";
  const platform::Failure failure = openLogWithRetry(reader, log, buffer.data(), buffer.size(), reporter);
  EXPECT_EQ(failure.code, 2);
  EXPECT_EQ(failure.dos.code, 2);
  EXPECT_EQ(failure.name, log);
  // inHand holds at most the first 79 characters of the path, while name keeps it whole.
  EXPECT_EQ(failure.inHand, log.substr(0, 79));
  // Not being there is no lock worth waiting for: nothing is shown.
  EXPECT_EQ(reporter.text(), "");
}

TEST(LogOpenFailure, TheCodeOfOneAttempt) {
  const std::string dir = ::testing::TempDir();
  // The codes tell apart a missing file (2), a missing directory (3) and a directory opened as a
  // file (5).
  EXPECT_EQ(logOpenFailure(dir + "NOSUCHLG.LOG"), 2);
  EXPECT_EQ(logOpenFailure(dir + "NOSUCHDIR/FD.LOG"), 3);
  EXPECT_EQ(logOpenFailure(dir), 5);
}
