#include "collect/activity_store.h"

#include <gtest/gtest.h>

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
