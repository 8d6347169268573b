#include "collect/activity_store.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>

#include "platform/exit_code.h"
#include "platform/scratch_directory_test.h"
#include "platform/string_sink.h"

TEST(FirstDateOf, MonthDayYearFromADateText) {
  struct Case {
    const char* dateText;
    const char* firstDate;
  } cases[] = {
      {"27 Jan 92", "01-27-92"},
      {"05 Oct 92", "10-05-92"},
      {"05 Xyz 92", "00-05-92"},
      {"05 Mar 92, FrontDoor", "03-05-92"},
      // The date text of an empty Binkley line in 1992.
      {"92", "00-92-"},
  };
  for (const Case& c : cases) EXPECT_EQ(firstDateOf(c.dateText), c.firstDate) << c.dateText;
}

TEST(ApplyFirstDate, ABlankAndInDebugModeTheStatusLine) {
  for (bool debug : {false, true}) {
    platform::StringSink sink;
    {
      platform::Console console(sink, platform::Console::Rendering::Transcript);
      Settings settings;
      settings.debug = debug;
      ActivityRecord record;
      applyFirstDate(record, "27 Jan 92", settings, console);
      EXPECT_EQ(record.firstDate, "01-27-92");
      console.finish();
    }
    EXPECT_EQ(sink.text, debug ? " 27 Jan 92 == MM-DD-YY: 1-27-92\n" : "");
  }
}

namespace {

class ProbeActivityStore : public platform::ScratchDirectoryTest {
 protected:
  StoreLoad probe() {
    name_ = path("BUSYHOUR.DAT");
    return probeActivityStore({name_, "", ""});
  }
  std::string name_;
};

// What a run would meet loading the store, with nothing written.
TEST_F(ProbeActivityStore, WhatALoadForUpdateFinds) {
  StoreLoad load = probe();
  EXPECT_EQ(load.code, 0);
  EXPECT_FALSE(load.found);
  EXPECT_FALSE(std::filesystem::exists(name_));

  write("BUSYHOUR.DAT", std::string(64, '\0'));
  load = probe();
  EXPECT_EQ(load.code, 0);
  EXPECT_TRUE(load.found);
  EXPECT_TRUE(load.cutShort);

  std::string bytes(65, '\0');
  bytes.replace(0, 9,
                "\x08"
                "03-01-92");
  write("BUSYHOUR.DAT", bytes);
  load = probe();
  EXPECT_EQ(load.code, 0);
  EXPECT_FALSE(load.cutShort);
  EXPECT_EQ(load.record.firstDate, "03-01-92");

#ifndef _WIN32
  chmod(name_.c_str(), 0444);
  load = probe();
  EXPECT_EQ(load.code, platform::exit_code::kAccessDenied);
  chmod(name_.c_str(), 0644);
#endif
  std::filesystem::remove(name_);
  std::filesystem::create_directory(name_);
  EXPECT_EQ(probe().code, platform::exit_code::kAccessDenied);
}

}  // namespace
