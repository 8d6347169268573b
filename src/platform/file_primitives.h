// The few file operations that differ from one operating system to another
// (posix/file.cc or windows/file.cc, chosen by the build), under the file
// classes of file.h, which file.cc writes once. Files are descriptors on
// both systems. Every primitive that returns a code returns 0 or the DOS
// code of its failure, recorded as the last DOS error; a failed write or
// sync returns 101 (disk write error) with its cause recorded. Only the
// platform layer includes this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::os {

// Opens an existing plain file, for reading or for reading and writing; a
// directory, FIFO or device is refused with "access denied", so that no read
// can block.
[[nodiscard]] int openExisting(std::string_view name, bool forWriting, int& fd);
// Reads until `size` bytes or the end of the file.
[[nodiscard]] int readFully(int fd, void* buffer, std::size_t size, std::size_t& got);
// The same from `offset` on, leaving alone the position that reads go on
// from (on Windows: leaving it unknown until the next seek); several threads
// may read one file so at once.
[[nodiscard]] int readFullyAt(int fd, std::uint64_t offset, void* buffer, std::size_t size, std::size_t& got);
[[nodiscard]] int seekTo(int fd, std::uint64_t position);
void closeFile(int fd);

// What is in place of a file about to be replaced (a symbolic link
// followed), and what a replacement keeps of it.
struct TargetFacts {
  enum class Kind { None, Plain, Directory, Fifo, Other } kind = Kind::None;
  // Readable but not writable for its owner: DOS's read-only file.
  bool readOnly = false;
  unsigned mode = 0;
  unsigned long owner = 0;
  unsigned long group = 0;
};

TargetFacts inspectTarget(const std::string& target);
// Opens `target` itself (not a link to it) for reading when it is a plain
// file on disk, with its size; false otherwise, and nothing recorded.
[[nodiscard]] bool openPlainItself(const std::string& target, int& fd, std::uint64_t& size);
// 0, or the DOS code with which no file could be created in `dir` (ending in
// "/", or empty for the current directory): 3 when it is no directory, 5 when
// the process may not create files in it. Asked of the system; nothing is
// created.
[[nodiscard]] int checkCreatableIn(const std::string& dir);
// Removes the temporary files of `base` in `dir` (ending in "/" or empty)
// that no live run holds.
void sweepTempFiles(const std::string& dir, const std::string& base);
// The number that keeps this run's temporary file names apart from those of
// the runs beside it.
unsigned long processNumber();
// Creates `name` afresh, held by this run until it is closed. `taken` says
// that the name is in use already (another name is to be tried).
[[nodiscard]] int createTemp(const std::string& name, int& fd, bool& taken);
// Gives the new file the mode and, where the process may, the owner of the
// file it replaces.
void keepAttributes(int fd, const TargetFacts& facts);
[[nodiscard]] int writeAll(int fd, std::string_view bytes);
// Puts `temp`, open as `fd`, in place of `target`, with its bytes and the
// new name on disk first when `flush`, and closes `fd` in any case; on
// failure `temp` is left for the caller to remove.
[[nodiscard]] int replaceTarget(int fd, const std::string& temp, const std::string& target, bool flush);

}  // namespace platform::os
