// Files as the program sees them: DOS names found whatever the case of the
// name on disk, "\" taken as a path separator, failures reported as DOS error
// codes (0 is success), and every file the program writes replaced whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos_error.h"

namespace platform {

// The path to use for `name`: "\" becomes "/", and each component is matched
// against the directory case-insensitively when no entry has its exact name.
// A component with no match is kept as given (so a new file gets the name
// the program chose).
std::string resolvePath(std::string_view name);

// True only for an existing regular file; false for any name holding "?" or
// "*".
bool fileExists(std::string_view name);

// Why `fileExists(name)` is false: nothing by that name, a directory on its
// path that may not be searched, or something that is no plain file.
enum class FileAbsence { NotFound, NoPermission, NotAFile };
[[nodiscard]] FileAbsence fileAbsence(std::string_view name);

// A file opened for reading.
class InputFile {
 public:
  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Returns 0 or the DOS error code. A directory, FIFO or device is refused
  // with "access denied" so that no read can block.
  [[nodiscard]] int open(std::string_view name);
  // Reads up to `size` bytes; `got` is what came back (0 at the end).
  [[nodiscard]] int read(void* buffer, std::size_t size, std::size_t& got);
  [[nodiscard]] int seek(std::uint64_t position);
  // Reads up to `size` bytes from `offset` on, for any number of threads at
  // once; where `read` goes on from is then unknown until the next `seek`.
  [[nodiscard]] int readAt(std::uint64_t offset, void* buffer, std::size_t size, std::size_t& got) const;
  // Returns 0, or 103 (file not open) when nothing was open.
  [[nodiscard]] int close();
  bool isOpen() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Reads the first `size` bytes of `name` into `record`: 0, the DOS code of a
// failed open or read, or 100 when the file is shorter. `forUpdate` opens for
// reading and writing, as the program's own stores are opened, so that a store
// it could not replace is refused at once.
[[nodiscard]] int readRecord(std::string_view name, void* record, std::size_t size, bool forUpdate = false);

// 0, or 5 (access denied) when `name` may not be replaced: a directory, or
// a file that is read-only for its owner, which DOS refuses to write.
[[nodiscard]] int checkReplaceable(std::string_view name);

// 0, or the DOS code with which no file could be created in the directory
// that `name` lies in: 3 (path not found) when that is no directory, 5
// (access denied) when the process may not create files there.
[[nodiscard]] int checkCreatableBeside(std::string_view name);

// 0, or the DOS code with which replacing `name` whole would fail before a
// byte is written: what is in its place (a directory, a read-only file), or
// its directory (checkCreatableBeside). Every replacement begins with this
// very question, so a check that asks it answers as the run would.
[[nodiscard]] int checkReplacement(std::string_view name);

// How far the replacement of a file goes to outlast a crash of the machine
// (a killed run leaves the old file or the new one either way).
enum class Durability {
  // The new bytes and the new name are on disk before the replacement
  // reports success: for what no later run can make again, the stores.
  Flushed,
  // Written back whenever the system sees fit: for what every run writes
  // again whole from the stores, the chart screens. A crash of the machine
  // soon after may leave the old screen (on some file systems an empty one)
  // until the next run; a flush would cost every run far more than writing
  // the screen does.
  InPlaceOnly,
};

// A file written whole and then put in place of `name` in one step: until
// `commit` succeeds, readers see the old file (or none), never part of the
// new. A file that is replaced keeps its permissions and, where the process
// may give it, its owner and group; a new one gets the mode the umask
// gives. A symbolic link in place of `name` is replaced, never followed.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // abandons an uncommitted file
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  [[nodiscard]] int create(std::string_view name);
  [[nodiscard]] int write(std::string_view bytes);
  // Replaces the target, on disk first when `Flushed`: 0 or 101 and the
  // like.
  [[nodiscard]] int commit(Durability durability = Durability::Flushed);
  void abandon();
  bool isOpen() const { return fd_ >= 0; }

 private:
  // As `create`, but when `name` is a plain file (no link) holding exactly
  // `*bytes` already, nothing is created and `holding` is set.
  [[nodiscard]] int createUnlessHolding(std::string_view name, const std::string_view* bytes, bool& holding);
  friend Failure replaceFile(std::string_view name, std::string_view bytes, Durability durability);

  int fd_ = -1;
  std::string target_;
  std::string tempName_;
  std::string pending_;  // bytes not yet handed to the system
  [[nodiscard]] int flushPending();
};

// The one way the program writes its stores and its chart screens: `name`
// replaced whole by `bytes`, or the failure on it, the old file (or none)
// left in place. A plain file that holds those bytes already is left as it
// is, once nothing that a replacement would refuse stands in the way.
[[nodiscard]] Failure replaceFile(std::string_view name, std::string_view bytes, Durability durability);

}  // namespace platform
