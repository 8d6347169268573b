/*
 * Checks how the stored activity record gets its first date and what happens when its file is
 * probed, loaded, read or saved. Each store test works on one real path in a scratch directory,
 * puts a file, a directory or nothing there, and compares the outcome with exit codes. A helper
 * builds the path and keeps it in the fixture's name_, so it must run before anything else uses
 * name_. A failed load is also checked for what it had shown by then and for leaving the caller's
 * record alone.
 */
#include "collect/activity_store.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>

#include "base/console_reporter.h"
#include "platform/exit_code.h"
#include "platform/scratch_directory_test.h"
#include "platform/string_sink.h"

// The text is cut by position: day at 0, month name at 3, two characters of year at 7. What
// follows the year is ignored, and an unknown month becomes 00. The lone "92" therefore lands in
// the day's place and leaves the year empty.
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
  // Both modes store the same padded date. Only debug mode prints, and there the month loses its
  // leading zero: 01-27-92 is shown as 1-27-92.
  for (bool debug : {false, true}) {
    // Declared outside the inner block so that it outlives the console writing to it, and is read
    // only once that console is finished and gone.
    platform::StringSink sink;
    {
      platform::Console console(sink, platform::Console::Rendering::Transcript);
      Settings settings;
      settings.debug = debug;
      ActivityRecord record;
      ConsoleReporter reporter(console, settings.debug);
      applyFirstDate(record, "27 Jan 92", reporter);
      EXPECT_EQ(record.firstDate, "01-27-92");
      console.finish();
    }
    EXPECT_EQ(sink.text, debug ? " 27 Jan 92 == MM-DD-YY: 1-27-92\n" : "");
  }
}

namespace {

class ProbeActivityStore : public platform::ScratchDirectoryTest {
 protected:
  // Sets name_ as a side effect. The two message texts stay empty, as a probe has no reporter to
  // show them through.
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
  // Probing must not create the store it failed to find.
  EXPECT_FALSE(std::filesystem::exists(name_));

  // One byte short of a whole record. The probe reports this through cutShort and keeps code 0,
  // while readActivityStore treats the same length as a failure.
  write("BUSYHOUR.DAT", std::string(64, '\0'));
  load = probe();
  EXPECT_EQ(load.code, 0);
  EXPECT_TRUE(load.found);
  EXPECT_TRUE(load.cutShort);

  std::string bytes(65, '\0');
  // A length byte of 8, then the eight characters of the date. The literal is in two pieces
  // because a hex escape takes every hex digit after it and would swallow the "03".
  bytes.replace(0, 9,
                "\x08"
                "03-01-92");
  write("BUSYHOUR.DAT", bytes);
  load = probe();
  EXPECT_EQ(load.code, 0);
  EXPECT_FALSE(load.cutShort);
  EXPECT_EQ(load.record.firstDate, "03-01-92");

#ifndef _WIN32
  // Still readable, but the probe answers for a load that will also write, so reading alone is not
  // enough.
  chmod(name_.c_str(), 0444);
  load = probe();
  EXPECT_EQ(load.code, platform::exit_code::kAccessDenied);
  chmod(name_.c_str(), 0644);
#endif
  // The file has to go first, since a directory cannot be made where a file stands.
  std::filesystem::remove(name_);
  std::filesystem::create_directory(name_);
  EXPECT_EQ(probe().code, platform::exit_code::kAccessDenied);
}

}  // namespace

namespace {

// The failures of a store, as the run that meets them reports them: the
// code, DOS's account, the store's name, and what was shown before.
class StoreFailureTest : public platform::ScratchDirectoryTest {
 protected:
  // The second text is the one shown in debug mode, the third the one shown when no file is found.
  // Each call replaces name_, so later checks refer to the store made last.
  ActivityStore store(const std::string& name) {
    name_ = path(name);
    return {name_, "Reading internal data.", "BUSYHOUR - Datafile not found, creating new one."};
  }
  std::string name_;
};

TEST_F(StoreFailureTest, AStoreThatCannotBeReplacedIsRefusedOnLoad) {
  struct Case {
    const char* what;
    bool directory;  // else a read-only file
    bool debug;
    const char* shown;
    bool readOnlyRefusal;
  } cases[] = {
      {"a read-only store", false, false, "", true},
      {"a read-only store, debug mode", false, true, "Reading internal data.\n", true},
      // What is no file is not found, and is then in the way of the new one.
      {"a directory in its place", true, false, "BUSYHOUR - Datafile not found, creating new one.\n", false},
  };
  for (const Case& c : cases) {
    const ActivityStore s = store("BUSYHOUR.DAT");
    // The rows share one path, so whatever the row before left there, file or directory, is
    // cleared first.
    std::filesystem::remove_all(name_);
    if (c.directory) {
      std::filesystem::create_directory(name_);
    } else {
      write("BUSYHOUR.DAT", std::string(kActivityRecordSize, '\0'));
      // Write permission is taken away only after the record is written, or the write itself would
      // be refused.
      std::filesystem::permissions(name_, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    }
    StringReporter reporter(c.debug);
    ActivityRecord record;
    // A marker value: finding it again after the failed load shows that the record was not
    // overwritten.
    record.logDate = 920301;
    const platform::Failure failure = loadActivityStore(s, record, reporter);
    EXPECT_EQ(failure.code, platform::exit_code::kAccessDenied) << c.what;
    EXPECT_EQ(failure.dos.code, platform::exit_code::kAccessDenied) << c.what;
    EXPECT_EQ(failure.dos.errorClass, platform::dos_class::kAuthorization) << c.what;
    EXPECT_EQ(failure.readOnlyRefusal, c.readOnlyRefusal) << c.what;
    EXPECT_EQ(failure.name, name_) << c.what;
    // At most the first 79 characters of the name are kept; a shorter name is kept whole.
    EXPECT_EQ(failure.inHand, name_.substr(0, 79)) << c.what;
    EXPECT_EQ(record.logDate, 920301) << c.what;  // the record as it was
    EXPECT_EQ(reporter.text(), c.shown) << c.what;
    // Gives the owner full access again, so that the next row's remove_all is not stopped by a
    // read-only file.
    std::filesystem::permissions(name_, std::filesystem::perms::owner_all);
  }
}

#ifndef _WIN32
TEST_F(StoreFailureTest, AStoreThatDoesNotOpenForUpdateIsNotOpen) {
  if (geteuid() == 0) GTEST_SKIP() << "root opens any file";
  const ActivityStore s = store("BUSYHOUR.DAT");
  write("BUSYHOUR.DAT", std::string(kActivityRecordSize, '\0'));
  chmod(name_.c_str(), 0);
  StringReporter reporter;
  ActivityRecord record;
  const platform::Failure failure = loadActivityStore(s, record, reporter);
  chmod(name_.c_str(), 0644);
  // The run ends as DOS ended it, on closing a file that never opened, and
  // the report gives DOS's account of the open.
  EXPECT_EQ(failure.code, platform::exit_code::kFileNotOpen);
  EXPECT_EQ(failure.dos.code, platform::exit_code::kAccessDenied);
  EXPECT_EQ(failure.name, name_);
  // A file that exists but does not open must not be taken for a missing one, so the text about
  // creating a new store is not shown.
  EXPECT_EQ(reporter.text(), "");
}
#endif

TEST_F(StoreFailureTest, AStoreThatCannotBeReadWhole) {
  ActivityRecord record;
  // Only the path is fixed here. The same value serves again below, once a short file stands at
  // that path.
  const ActivityStore missing = store("BUSYHOUR.DAT");
  // Reading alone does not fall back to a new store as loading does: a missing file is a failure
  // here.
  platform::Failure failure = readActivityStore(missing, record);
  EXPECT_EQ(failure.code, platform::exit_code::kFileNotFound);
  EXPECT_EQ(failure.dos.code, platform::exit_code::kFileNotFound);
  EXPECT_EQ(failure.name, name_);

  write("BUSYHOUR.DAT", std::string(kActivityRecordSize - 1, '\0'));
  failure = readActivityStore(missing, record);
  EXPECT_EQ(failure.code, platform::exit_code::kReadPastEnd);
  EXPECT_EQ(failure.name, name_);
  EXPECT_EQ(failure.inHand, name_.substr(0, 79));
}

TEST_F(StoreFailureTest, AStoreThatCannotBeWrittenLeavesNothing) {
  // Its directory is not there: no store is made, on load or on save.
  const ActivityStore s = store("NODIR/BUSYHOUR.DAT");
  StringReporter reporter;
  ActivityRecord record;
  platform::Failure failure = loadActivityStore(s, record, reporter);
  EXPECT_EQ(failure.code, platform::exit_code::kPathNotFound);
  EXPECT_EQ(failure.name, name_);
  EXPECT_EQ(reporter.text(), "BUSYHOUR - Datafile not found, creating new one.\n");

  record.logDate = 920301;
  failure = saveActivityStore(s, record);
  EXPECT_EQ(failure.code, platform::exit_code::kPathNotFound);
  EXPECT_EQ(failure.dos.code, platform::exit_code::kPathNotFound);
  EXPECT_EQ(failure.name, name_);
  // Neither the load nor the save may create the missing parent directory.
  EXPECT_FALSE(std::filesystem::exists(path("NODIR")));

  // One that saves is no failure.
  const ActivityStore here = store("BUSYHOUR.DAT");
  // A Failure tests as true when something went wrong, so false means the save succeeded.
  EXPECT_FALSE(saveActivityStore(here, record));
  // name_ is by now the path of the second store, and a save writes exactly one record.
  EXPECT_EQ(std::filesystem::file_size(name_), kActivityRecordSize);
}

}  // namespace
