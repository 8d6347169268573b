/*
 * Holds a lock on a scratch directory through a separate open, then checks that lockRunDirectory
 * gives the notice once and fails with code 33.
 */
#include "platform/run_lock.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/dos_error.h"
#include "platform/scratch_directory_test.h"

namespace {

std::string waitedFor;
int notices = 0;

void noteWaiting(const std::string& directory) {
  waitedFor = directory;
  ++notices;
}

class RunLockTest : public platform::ScratchDirectoryTest {};

// Another run's lock is another open of the directory: a lock of its own.
TEST_F(RunLockTest, AHeldDirectoryIsToldOfThenGivenUpOnByItsPath) {
  const std::filesystem::path before = std::filesystem::current_path();
  // The lock reports the path from getcwd, which has symbolic links resolved, so the expected path
  // must be canonical too.
  const std::string directory = std::filesystem::canonical(dir_).string();
  int holder = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
  std::filesystem::current_path(dir_);
  // With a notice time of 0 the callback comes after the first failed try; the limit ends the wait
  // after 1000 ms.
  const platform::RunLock lock = platform::lockRunDirectory(1, 0, noteWaiting);
  // Restored before the checks, so the scratch directory is not current when it is removed.
  std::filesystem::current_path(before);
  ::close(holder);
  EXPECT_EQ(lock.code, 33);
  EXPECT_EQ(lock.directory, directory);
  EXPECT_EQ(lock.refusal, "");
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(waitedFor, directory);
  EXPECT_EQ(platform::failureOn(lock.directory, lock.code).dos.code, 33);
}

}  // namespace
#endif
