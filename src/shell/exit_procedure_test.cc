#include "shell/exit_procedure.h"

#include <gtest/gtest.h>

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
