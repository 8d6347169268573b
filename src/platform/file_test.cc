/*
 * Checks the platform layer's file calls against a real scratch directory: lookup of names
 * regardless of case, DOS error codes, and replacement of a file through a temporary one. A
 * replacement runs as create, write and commit on an OutputFile, or as one call to replaceFile,
 * and the tests then look at the directory with the standard library. Temporary files are named
 * .NAME.busyhour-PROCESS-N.tmp, and several tests plant such names by hand to see which ones the
 * sweep takes. What needs flock, links or modes is built for systems other than Windows.
 */
#include "platform/file.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/dos_error.h"
#include "platform/scratch_directory_test.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a directory Txt and a file Config.Bbs, both in mixed case so that an upper-case
// request cannot match them byte for byte. The length of the file matters too: the record test
// relies on its three bytes.
class FileTest : public platform::ScratchDirectoryTest {
 protected:
  void SetUp() override {
    ScratchDirectoryTest::SetUp();
    fs::create_directories(dir_ / "Txt");
    std::ofstream(dir_ / "Config.Bbs") << "cfg";
  }
};

TEST_F(FileTest, NamesAreFoundWhateverTheirCase) {
  EXPECT_EQ(platform::resolvePath(path("CONFIG.BBS")), path("Config.Bbs"));
  // Backslashes separate components as slashes do. TXT is matched to Txt on disk, while HBAR.ASC,
  // which does not exist, keeps the spelling it was asked with, so the result can serve as the
  // name of a new file.
  EXPECT_EQ(platform::resolvePath(dir_.string() + "\\TXT\\HBAR.ASC"), path("Txt/HBAR.ASC"));
  EXPECT_EQ(platform::resolvePath(path("TXT/")), path("Txt/"));
  EXPECT_TRUE(platform::fileExists(path("config.bbs")));
}

TEST_F(FileTest, FileExistsOnlyForRegularFilesWithoutWildcards) {
  // Config.Bbs would fit this pattern, yet a name with ? or * is refused before the disk is asked.
  EXPECT_FALSE(platform::fileExists(path("CONFIG.BB?")));
  EXPECT_FALSE(platform::fileExists(path("*")));
  EXPECT_FALSE(platform::fileExists(path("TXT")));
  EXPECT_FALSE(platform::fileExists(path("MISSING")));
  EXPECT_FALSE(platform::fileExists(""));
}

TEST_F(FileTest, OpenFailuresAreDosCodes) {
  platform::InputFile file;
  // A missing file gives 2 when its parent directory exists and 3 when it does not. POSIX lets a
  // directory be opened for reading, so there the 5 comes from the check made on the open
  // descriptor.
  EXPECT_EQ(file.open(path("MISSING")), 2);
  EXPECT_EQ(file.open(path("NODIR/MISSING")), 3);
  EXPECT_EQ(file.open(path("TXT")), 5);
  EXPECT_EQ(platform::lastDosError().code, 5);
  char record[4];
  // The file holds three bytes: a record of four cannot be filled and gives 100, one of exactly
  // three gives 0.
  EXPECT_EQ(platform::readRecord(path("CONFIG.BBS"), record, sizeof record), 100);
  EXPECT_EQ(platform::readRecord(path("CONFIG.BBS"), record, 3), 0);
}

TEST_F(FileTest, AnOutputFileReplacesTheOldOneOnlyWhenCommitted) {
  std::ofstream(path("Txt/hbar.asc")) << "old";
  {
    // Leaves its scope without a commit, so its destruction must drop the new bytes and leave the
    // old file alone.
    platform::OutputFile out;
    ASSERT_EQ(out.create(path("TXT/HBAR.ASC")), 0);
    ASSERT_EQ(out.write("new"), 0);
  }  // abandoned
  {
    std::ifstream in(path("Txt/hbar.asc"));
    std::string text;
    in >> text;
    EXPECT_EQ(text, "old");
  }
  platform::OutputFile out;
  ASSERT_EQ(out.create(path("TXT/HBAR.ASC")), 0);
  ASSERT_EQ(out.write("new"), 0);
  ASSERT_EQ(out.commit(), 0);
  std::ifstream in(path("Txt/hbar.asc"));
  std::string text;
  in >> text;
  EXPECT_EQ(text, "new");
  // One entry means that neither a temporary file nor a second spelling, HBAR.ASC beside hbar.asc,
  // was left behind.
  int entries = 0;
  for (auto& e : fs::directory_iterator(dir_ / "Txt")) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST_F(FileTest, CreatingInAMissingDirectoryIsPathNotFound) {
  platform::OutputFile out;
  EXPECT_EQ(out.create(path("NODIR/HBAR.ASC")), 3);
}

}  // namespace

namespace {

TEST_F(FileTest, TempFilesOfKilledRunsAreRemovedOnTheNextReplacement) {
  // Nobody holds a lock on either file, just as the system frees the lock of a run that dies. The
  // sweep for HBAR.ASC looks for the prefix .HBAR.ASC.busyhour- and so passes over the name made
  // for HBAR.ANS.
  std::string stale = path("Txt/.HBAR.ASC.busyhour-999999999-0.tmp");
  std::string other = path("Txt/.HBAR.ANS.busyhour-999999999-0.tmp");
  std::ofstream(stale) << "half";
  std::ofstream(other) << "half";
  platform::OutputFile out;
  ASSERT_EQ(out.create(path("TXT/HBAR.ASC")), 0);
  ASSERT_EQ(out.commit(), 0);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(other));  // another file's, left to its own replacement
}

}  // namespace

namespace {

TEST_F(FileTest, AFailureNamesItsFileWholeAndCutForTheConsole) {
  platform::InputFile file;
  const int missing = file.open(path("MISSING"));
  ASSERT_NE(missing, 0);
  const platform::Failure opened = platform::failureOn(path("MISSING"), missing);
  EXPECT_EQ(opened.inHand, path("MISSING").substr(0, 79));
  EXPECT_EQ(opened.dos.code, 2);
  platform::OutputFile out;
  const int code = out.create(path("NODIR/HBARMAIL.ASC"));
  EXPECT_EQ(code, 3);
  const platform::Failure created =
      platform::reportedAs(platform::failureOn(path("NODIR/HBARMAIL.ASC"), code), "HBARMAIL.ASC");
  EXPECT_EQ(created.inHand, "HBARMAIL.ASC");
  // Standard error names it whole, by no alias.
  EXPECT_EQ(created.name, path("NODIR/HBARMAIL.ASC"));
  // A hundred characters put the path over the limit of 79 wherever the scratch directory lies, so
  // the cut is certain to happen here.
  const std::string longName(100, 'L');
  const platform::Failure longOne = platform::failureOn(path("NODIR/") + longName, 3);
  EXPECT_EQ(longOne.inHand, (path("NODIR/") + longName).substr(0, 79));
  EXPECT_EQ(longOne.name, path("NODIR/") + longName);
  // A replacement refused by what is in the way says so in its value.
  const platform::Failure written =
      platform::replaceFile(path("NODIR/HBAR.ASC"), "chart", platform::Durability::InPlaceOnly);
  EXPECT_EQ(written.code, 3);
  EXPECT_EQ(written.name, path("NODIR/HBAR.ASC"));
}

}  // namespace

#ifndef _WIN32
namespace {

TEST_F(FileTest, TheSweepLeavesATemporaryFileThatALiveRunHolds) {
  // A process number no run here can have: only the lock tells.
  std::string held = path("Txt/.HBAR.ASC.busyhour-999999999-0.tmp");
  std::ofstream(held) << "half";
  // A flock lock belongs to the open file description, not to the process, so this descriptor can
  // play another run: the sweep opens the file anew and is refused the lock even within one
  // process.
  int fd = ::open(held.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  platform::OutputFile out;
  ASSERT_EQ(out.create(path("TXT/HBAR.ASC")), 0);
  ASSERT_EQ(out.commit(), 0);
  EXPECT_TRUE(fs::exists(held));
  ::close(fd);
  // Closing the descriptor gave up the lock, so the file now counts as left over. It is gone right
  // after create, which shows that the sweep does not wait for the commit.
  platform::OutputFile again;
  ASSERT_EQ(again.create(path("TXT/HBAR.ASC")), 0);
  EXPECT_FALSE(fs::exists(held));
}

TEST_F(FileTest, ATemporaryFileIsNeverMadeThroughANameThatExistsOrALink) {
  // The names this process tries first, in order, each already taken: a
  // link to a file, a link to nowhere, a file another run holds.
  const std::string prefix = path("Txt/.HBAR.ASC.busyhour-" + std::to_string(getpid()) + "-");
  std::string victim = write("Txt/victim", "keep");
  // The sweep leaves both links, since it opens with O_NOFOLLOW and then removes nothing but
  // regular files. Exclusive creation refuses a link even when it points nowhere, so both names
  // count as taken.
  ASSERT_EQ(symlink(victim.c_str(), (prefix + "0.tmp").c_str()), 0);
  ASSERT_EQ(symlink(path("Txt/through-link").c_str(), (prefix + "1.tmp").c_str()), 0);
  std::string held = write("Txt/.HBAR.ASC.busyhour-" + std::to_string(getpid()) + "-2.tmp", "held");
  // Without this lock the sweep would delete the file, and its name would be free again by the
  // time create tries it.
  int fd = ::open(held.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);

  platform::OutputFile out;
  ASSERT_EQ(out.create(path("TXT/HBAR.ASC")), 0);
  ASSERT_EQ(out.write("new"), 0);
  ASSERT_EQ(out.commit(), 0);
  ::close(fd);

  auto bytes = [](const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(bytes(path("Txt/HBAR.ASC")), "new");
  EXPECT_EQ(bytes(victim), "keep");
  // symlink_status looks at the name itself, so finding nothing means that no file was created
  // through the dangling link.
  EXPECT_FALSE(fs::exists(fs::symlink_status(path("Txt/through-link"))));
  EXPECT_TRUE(fs::is_symlink(prefix + "0.tmp"));
  EXPECT_TRUE(fs::is_symlink(prefix + "1.tmp"));
  EXPECT_EQ(bytes(held), "held");
  // The first number after the three taken ones: the commit renames such a file onto the target,
  // so nothing stays under it.
  EXPECT_FALSE(fs::exists(fs::symlink_status(prefix + "3.tmp")));
}

// A run with nothing new makes the bytes a file holds already: the file is
// left, but only a plain one, and only once nothing refuses the replacement.
TEST_F(FileTest, AFileHoldingTheBytesAlreadyIsLeftAsItIs) {
  // The inode number tells a file left alone from one replaced, as a replacement renames a newly
  // created file over the name. lstat reports on a link itself, not on what it points to.
  auto inode = [](const std::string& name) {
    struct stat st {};
    return lstat(name.c_str(), &st) == 0 ? st.st_ino : 0;
  };
  auto bytes = [](const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string chart = write("Txt/HBAR.ASC", "same");
  const auto first = inode(chart);
  // A Failure tests as false when nothing failed, so EXPECT_FALSE means success here.
  EXPECT_FALSE(platform::replaceFile(path("TXT/HBAR.ASC"), "same", platform::Durability::Flushed));
  EXPECT_EQ(inode(chart), first);
  // Same length with one byte changed, so a comparison of sizes would not be enough to see the
  // difference.
  EXPECT_FALSE(platform::replaceFile(chart, "samE", platform::Durability::Flushed));
  EXPECT_EQ(bytes(chart), "samE");
  EXPECT_NE(inode(chart), first);
  // The beginning of the old contents must not pass for the same contents.
  EXPECT_FALSE(platform::replaceFile(chart, "sam", platform::Durability::InPlaceOnly));
  EXPECT_EQ(bytes(chart), "sam");

  // A link to a file of those very bytes is replaced, never followed.
  const std::string victim = write("Txt/victim", "same");
  const std::string link = path("Txt/HBAR.ANS");
  ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
  EXPECT_FALSE(platform::replaceFile(link, "same", platform::Durability::InPlaceOnly));
  EXPECT_FALSE(fs::is_symlink(link));
  EXPECT_EQ(bytes(link), "same");
  EXPECT_EQ(bytes(victim), "same");

  // A read-only file is refused whatever it holds.
  ASSERT_EQ(chmod(chart.c_str(), 0444), 0);
  // The file holds exactly these bytes, so the 5 shows that equal contents do not get round the
  // read-only check.
  EXPECT_EQ(platform::replaceFile(chart, "sam", platform::Durability::Flushed).code, 5);
  ASSERT_EQ(chmod(chart.c_str(), 0644), 0);
}

TEST_F(FileTest, AReplacementKeepsTheModeAndAReadOnlyFileIsRefused) {
  std::string chart = write("Txt/HBAR.ASC", "old");
  // A temporary file starts with 0666 less the umask, for example 0644 under 022, so 0604 is
  // unlikely to appear unless it was copied from the old file.
  ASSERT_EQ(chmod(chart.c_str(), 0604), 0);
  platform::OutputFile out;
  ASSERT_EQ(out.create(chart), 0);
  ASSERT_EQ(out.write("new"), 0);
  ASSERT_EQ(out.commit(), 0);
  struct stat st {};
  ASSERT_EQ(stat(chart.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);

  ASSERT_EQ(chmod(chart.c_str(), 0444), 0);
  platform::OutputFile refused;
  EXPECT_EQ(refused.create(chart), 5);
  // Asked straight after the refused create, because the read-only mark belongs to the failure
  // recorded last.
  EXPECT_TRUE(platform::failureOn(chart, 5).readOnlyRefusal);
  const platform::Failure replaced = platform::replaceFile(chart, "new", platform::Durability::InPlaceOnly);
  EXPECT_EQ(replaced.code, 5);
  EXPECT_TRUE(replaced.readOnlyRefusal);
  EXPECT_EQ(platform::checkReplaceable(chart), 5);
  // Unreadable as well is not DOS's read-only: left to the open to refuse.
  ASSERT_EQ(chmod(chart.c_str(), 0), 0);
  EXPECT_EQ(platform::checkReplaceable(chart), 0);
  // Another failure is no such refusal.
  platform::InputFile missing;
  EXPECT_EQ(missing.open(path("MISSING")), 2);
  EXPECT_FALSE(platform::failureOn(path("MISSING"), 2).readOnlyRefusal);
}

}  // namespace
#endif

namespace {

// What a replacement would fail on, asked before anything is written.
TEST_F(FileTest, AReplacementIsJudgedBeforeItIsTried) {
  std::ofstream(path("Txt/hbar.asc")) << "old";
  EXPECT_EQ(platform::checkReplacement(path("TXT/HBAR.ASC")), 0);
  // HBAR.ANS does not exist, which is no obstacle as long as its directory accepts new files.
  EXPECT_EQ(platform::checkReplacement(path("TXT/HBAR.ANS")), 0);
  EXPECT_EQ(platform::checkReplacement(path("TXT")), 5);
  EXPECT_EQ(platform::checkReplacement(path("TXT/")), 5);
  EXPECT_EQ(platform::checkReplacement(path("NODIR/HBAR.ASC")), 3);
  EXPECT_EQ(platform::checkCreatableBeside(path("NODIR/HBAR.ASC")), 3);
  // Config.Bbs exists but is a file, so using it as a directory counts as a path not found.
  EXPECT_EQ(platform::checkCreatableBeside(path("CONFIG.BBS/HBAR.ASC")), 3);
  EXPECT_EQ(platform::checkCreatableBeside(path("TXT/HBAR.ASC")), 0);
#ifndef _WIN32
  chmod(path("Txt/hbar.asc").c_str(), 0444);
  EXPECT_EQ(platform::checkReplacement(path("TXT/HBAR.ASC")), 5);
  chmod(path("Txt/hbar.asc").c_str(), 0644);
  // Only a user that permissions apply to is refused a directory it may not
  // write; the replacement itself then fails alike.
  chmod(path("Txt").c_str(), 0555);
  if (geteuid() != 0) {
    EXPECT_EQ(platform::checkCreatableBeside(path("TXT/HBAR.ASC")), 5);
    EXPECT_EQ(platform::checkReplacement(path("TXT/HBAR.ASC")), 5);
    platform::OutputFile out;
    EXPECT_EQ(out.create(path("TXT/HBAR.ASC")), 5);
  }
  // Gives back write permission, without which an ordinary user could not delete what the
  // directory holds.
  chmod(path("Txt").c_str(), 0755);
#endif
}

}  // namespace
