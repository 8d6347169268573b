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

TEST(OpenLogWithRetryDeathTest, MissingLogEndsTheRunWithItsCode) {
  platform::StringSink sink;
  platform::Console console(sink, platform::Console::Rendering::Transcript);
  Settings settings;
  ConsoleReporter reporter(console, settings.debug);
  LineReader reader;
  std::vector<char> buffer(kLogBufferSize);
  EXPECT_EXIT(openLogWithRetry(reader, ::testing::TempDir() + "NOSUCHLG.LOG", buffer.data(), buffer.size(), reporter),
              ::testing::ExitedWithCode(2), "");
}

TEST(LogOpenFailure, TheCodeOfOneAttempt) {
  const std::string dir = ::testing::TempDir();
  EXPECT_EQ(logOpenFailure(dir + "NOSUCHLG.LOG"), 2);
  EXPECT_EQ(logOpenFailure(dir + "NOSUCHDIR/FD.LOG"), 3);
  EXPECT_EQ(logOpenFailure(dir), 5);
}
