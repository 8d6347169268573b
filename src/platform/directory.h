// Directories, and the size of a file: nothing here creates or changes
// anything on disk.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// Makes `name` the current directory: 0 or the DOS error code.
[[nodiscard]] int changeDirectory(std::string_view name);

// True for an existing directory (names found as for files).
bool directoryExists(std::string_view name);

// The size of an existing regular file; nothing for any other name.
std::optional<std::uint64_t> fileSize(std::string_view name);

}  // namespace platform
