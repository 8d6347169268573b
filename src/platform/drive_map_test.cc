/*
 * Checks the rewriting of names against two mappings, one set with a lower-case letter and no
 * trailing slash, the other with an upper-case letter and a slash. The table outlives a test, so
 * it is cleared first and last.
 */
#include "platform/drive_map.h"

#include <gtest/gtest.h>

TEST(DriveMappings, AMappedLetterBecomesItsDirectory) {
  platform::clearDriveMappings();
  platform::mapDrive('c', "/srv/dosemu/drive_c");
  platform::mapDrive('D', "dosd/");
  struct Case {
    const char* name;
    const char* mapped;
  } cases[] = {
      {"C:\\QBBS\\TXT\\", "/srv/dosemu/drive_c/QBBS\\TXT\\"},
      {"c:\\qbbs\\TXT\\HBAR.ASC", "/srv/dosemu/drive_c/qbbs\\TXT\\HBAR.ASC"},
      {"C:FD.LOG", "/srv/dosemu/drive_c/FD.LOG"},
      {"C:\\", "/srv/dosemu/drive_c/"},
      {"C:", "/srv/dosemu/drive_c"},
      {"d:\\FD\\FD.LOG", "dosd/FD\\FD.LOG"},
      {"D://x", "dosd/x"},
      // Not mapped, or no drive at all: as given.
      {"E:\\BINK\\BINK.LOG", "E:\\BINK\\BINK.LOG"},
      {"TXT\\", "TXT\\"},
      {"/srv/bbs/txt", "/srv/bbs/txt"},
      {"1:\\x", "1:\\x"},
      {"C", "C"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::applyDriveMappings(c.name), c.mapped) << c.name;
  EXPECT_EQ(platform::unmappedDriveOf("C:\\X"), 0);
  EXPECT_EQ(platform::unmappedDriveOf("TXT\\"), 0);
  // E: is left unmapped, so the answer depends on the system: the letter in upper case, or 0 on
  // Windows.
  EXPECT_EQ(platform::unmappedDriveOf("e:\\BINK"), platform::systemHasDriveLetters() ? 0 : 'E');
  // Mapped as 'c' and removed as 'C': both cases share one entry.
  platform::mapDrive('C', "");
  EXPECT_EQ(platform::applyDriveMappings("C:\\X"), "C:\\X");
  platform::clearDriveMappings();
}
