/*
 * Checks which rotated part of a log is found while files come and go in a scratch directory.
 * Empty files serve even as compressed ones, because the lookup asks whether a file exists and
 * does not read it.
 */
#include "collect/rotated_log.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/drive_map.h"
#include "platform/file.h"
#include "platform/scratch_directory_test.h"

namespace {

class RotatedLogTest : public platform::ScratchDirectoryTest {};

TEST_F(RotatedLogTest, ThePlainPartBeforeTheCompressedOne) {
  const std::string log = write("binkd.log", "x\n");
  EXPECT_FALSE(rotatedLogOf(log));

  write("binkd.log.1.gz", "");
  std::optional<RotatedLog> rotated = rotatedLogOf(log);
  ASSERT_TRUE(rotated);
  EXPECT_EQ(rotated->suffix, ".1.gz");
  EXPECT_EQ(rotated->compression, LineReader::Compression::Gzip);

  // While logrotate compresses the part, both are there.
  write("binkd.log.1", "");
  // The same question as before now gets the plain part, though the compressed one still stands.
  rotated = rotatedLogOf(log);
  ASSERT_TRUE(rotated);
  EXPECT_EQ(rotated->suffix, ".1");
  EXPECT_EQ(rotated->compression, LineReader::Compression::None);
  EXPECT_TRUE(std::filesystem::equivalent(rotated->path, path("binkd.log.1")));

  // Only a file counts; the older parts do not.
  std::filesystem::remove(path("binkd.log.1"));
  std::filesystem::remove(path("binkd.log.1.gz"));
  // A directory under the very name looked for must not pass for the log's rotated part.
  std::filesystem::create_directory(path("binkd.log.1"));
  write("binkd.log.2.gz", "");
  EXPECT_FALSE(rotatedLogOf(log));
}

TEST_F(RotatedLogTest, FoundOnAMappedDrive) {
  write("FD.LOG", "x\r\n");
  write("FD.LOG.1", "y\r\n");
  platform::mapDrive('Q', dir_.string());
  const std::optional<RotatedLog> rotated = rotatedLogOf("Q:\\FD.LOG");
  // Cleared before the assertions: a failing ASSERT_TRUE returns at once and would leave the
  // mapping to later tests.
  platform::clearDriveMappings();
  ASSERT_TRUE(rotated);
  // The path keeps the drive letter it was asked with, not the directory behind it.
  EXPECT_EQ(rotated->path, "Q:\\FD.LOG.1");
}

#ifndef _WIN32
TEST_F(RotatedLogTest, FoundInAnyLetterCase) {
  write("binkd.log", "x\n");
  write("BINKD.LOG.1", "y\n");
  const std::optional<RotatedLog> rotated = rotatedLogOf(path("binkd.log"));
  ASSERT_TRUE(rotated);
  EXPECT_EQ(rotated->suffix, ".1");
  // The path found is spelt after the log's name, so it is resolved to the spelling on disk before
  // the two are compared as files.
  EXPECT_TRUE(std::filesystem::equivalent(platform::resolvePath(rotated->path), path("BINKD.LOG.1")));

  // And the other way round: the name of the log as the control file gives it.
  write("FD.LOG", "x\r\n");
  write("fd.log.1.GZ", "");
  const std::optional<RotatedLog> compressed = rotatedLogOf(path("FD.LOG"));
  ASSERT_TRUE(compressed);
  EXPECT_EQ(compressed->compression, LineReader::Compression::Gzip);
}
#endif

}  // namespace
