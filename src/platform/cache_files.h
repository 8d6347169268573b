// The program's own files outside the BBS directory: the user's cache. They
// are asked about and written quietly, as nothing in them is ever needed: a
// call that fails returns false or nothing and leaves no trace, no DOS error
// and no file in hand for a failure report.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Which file a name stands for, whatever it is called now: the device and
// inode, or on Windows the volume serial number and file index.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  std::uint64_t size = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity and size of the plain file `name` (found as every file is),
// or none.
[[nodiscard]] std::optional<FileIdentity> fileIdentity(std::string_view name);

// `name` (found as every file is) as an absolute path, or empty.
[[nodiscard]] std::string absolutePath(std::string_view name);

// The user's cache directory for the program, ending in the separator:
// $XDG_CACHE_HOME/busyhour/, else ~/.cache/busyhour/ (on Windows the
// busyhour folder in %LOCALAPPDATA%); empty when there is none to name.
// Nothing is created.
[[nodiscard]] std::string cacheDirectory();

// Up to `size` bytes of `name` from `offset` on into `bytes`; false when the
// file cannot be opened or read.
[[nodiscard]] bool readQuietly(std::string_view name, std::uint64_t offset, std::size_t size, std::string& bytes);

// `path` (absolute, in the cache directory) replaced whole by `bytes`
// through a temporary file beside it and a rename; the cache directory is
// made when missing. False when any step fails, with nothing left behind.
[[nodiscard]] bool replaceQuietly(const std::string& path, std::string_view bytes);

}  // namespace platform
