/*
 * Checks the wording of the exit report through its three text functions, without ending a run or
 * installing the exit procedure. dosErrorText and failureText are compared with tables of exact
 * strings, so a change of wording must be made here too. driveHint depends on the program-wide
 * drive mappings, which its test clears and sets itself.
 */
#include "shell/exit_procedure.h"

#include <gtest/gtest.h>

#include "platform/drive_map.h"

// The rows sit on the borders of the table: 88 is the last code with a text, 89 the first shown as
// a number. A class is added even to code 0 or to a code past the table, while classes 0, 8, 13
// and 14 add nothing.
TEST(DosErrorText, CodesAndClasses) {
  struct Case {
    int code;
    int errorClass;
    const char* text;
  } cases[] = {
      {0, 0, ""},
      {0, 1, " - Out of resource"},
      {2, 8, "File not found"},
      {5, 3, "File access denied - Authorization"},
      {32, 10, "Sharing violation - Locked"},
      {33, 10, "Lock violation - Locked"},
      {36, 0, "Sharing buffer overflow"},
      {37, 0, "Reserved"},
      {49, 0, "Reserved"},
      {53, 0, "Network: name not found"},
      {67, 0, "Network: name not found"},
      {54, 0, "Network: busy"},
      {64, 0, "Network: busy"},
      {58, 0, "Incorrect responce from network"},
      {73, 0, "Reserved"},
      {80, 12, "File exists - Already exists"},
      {81, 0, "Reserved"},
      {88, 0, "Network: device fault"},
      {89, 0, "Error: 89h"},
      {90, 0, "Error: 90h"},
      {89, 2, "Error: 89h - Temporary situation"},
      {19, 11, "Attempt to write on write-protected diskette - Media error"},
      {31, 4, "General failure - Internal"},
      {29, 5, "Write fault - Hardware failure"},
      {30, 6, "Read fault - System failure"},
      {87, 7, "Invalid parameter - Application program error"},
      {11, 9, "Invalid format - Bad format"},
      {1, 8, "Invalid function number"},
      {1, 13, "Invalid function number"},
      {1, 14, "Invalid function number"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dosErrorText({c.code, c.errorClass}), c.text) << c.code << "/" << c.errorClass;
  }
}

TEST(FailureText, TheFileAndDosAccountInOneLine) {
  struct Case {
    const char* file;
    int code;
    // Given by hand, so these rows do not depend on the code table. When it is filled it wins over
    // the program's own words, as for code 105; when it is empty, code 100 gives "Disk read error"
    // and code 150, which has no words, leaves the bare file name.
    const char* dosText;
    const char* text;
  } cases[] = {
      {"TXT\\HBAR.ASC", 3, "Path not found", "TXT\\HBAR.ASC: Path not found"},
      {"TXT/HBAR.ASC", 5, "File access denied - Authorization", "TXT/HBAR.ASC: File access denied - Authorization"},
      {"BUSYHOUR.CTL", 5, "File access denied - Authorization", "BUSYHOUR.CTL: File access denied - Authorization"},
      {"CONFIG.BBS", 100, "", "CONFIG.BBS: Disk read error"},
      {"BUSYHOUR.DAT", 101, "", "BUSYHOUR.DAT: Disk write error"},
      {"BUSYHOUR.DAT", 103, "", "BUSYHOUR.DAT: File not open"},
      {"BUSYHOUR.DAT", 105, "Write fault - Out of resource", "BUSYHOUR.DAT: Write fault - Out of resource"},
      {"TIMELOG.BBS", 31, "General failure - Media error", "TIMELOG.BBS: General failure - Media error"},
      {"/var/log/binkd.log", 30, "Read fault - Media error", "/var/log/binkd.log: Read fault - Media error"},
      {"FD.LOG", 32, "Sharing violation - Locked", "FD.LOG: Sharing violation - Locked"},
      {"/srv/bbs", 33, "Lock violation - Locked", "/srv/bbs: Lock violation - Locked"},
      // Before any file is in hand; a failure DOS has no words for.
      {"", 5, "File access denied - Authorization", "File access denied - Authorization"},
      {"HBAR.ASC", 150, "", "HBAR.ASC"},
      {"FD.LOG", 255, "", "*** CTRL-BREAK ***"},
      {"x", 1, "", "TIMELOG.BBS not found in the current directory"},
  };
  for (const Case& c : cases) EXPECT_EQ(failureText(c.file, c.code, c.dosText), c.text) << c.code;
}

TEST(DriveHint, OnlyForAnUnmappedLetterWhereTheSystemHasNone) {
  // Where the system has drive letters of its own a path such as C: needs no mapping, so the empty
  // hint is all there is to check.
  if (platform::systemHasDriveLetters()) {
    EXPECT_EQ(driveHint("C:\\QBBS\\TXT\\HBAR.ASC"), "");
    return;
  }
  // The mappings outlast a test, so they are cleared before the first check and again at the end.
  platform::clearDriveMappings();
  EXPECT_EQ(driveHint("C:\\QBBS\\TXT\\HBAR.ASC"), "Map drive C: with DRIVE in BUSYHOUR.CTL, or set TEXTPATH.");
  // Neither the letter nor the chart name depends on case: "c:" is shown as "C:", and
  // "hbarmail.ans" still counts as a chart and brings in TEXTPATH.
  EXPECT_EQ(driveHint("c:\\qbbs\\txt\\hbarmail.ans"), "Map drive C: with DRIVE in BUSYHOUR.CTL, or set TEXTPATH.");
  EXPECT_EQ(driveHint("d:\\BINK\\BINK.LOG"), "Map drive D: with DRIVE in BUSYHOUR.CTL.");
  EXPECT_EQ(driveHint("TXT\\HBAR.ASC"), "");
  // The same path that gave a hint above gives none once its letter is mapped.
  platform::mapDrive('D', "/srv/d");
  EXPECT_EQ(driveHint("D:\\BINK\\BINK.LOG"), "");
  platform::clearDriveMappings();
}
