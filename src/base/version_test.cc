/*
 * Spells the line out, so a changed version constant must be changed here too.
 */
#include "base/version.h"

#include <gtest/gtest.h>

TEST(VersionLine, AsShownOnTheWayOut) { EXPECT_EQ(versionLine(), "BUSYHOUR Version 2.10 dated 04/25/90 14:00"); }
