// Opening a log that the mailer or the BBS may hold at the moment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/reporter.h"
#include "collect/line_reader.h"
#include "platform/dos_error.h"

inline constexpr std::uint16_t kLogBufferSize = 32000;
// Blocks that one read brings in. Fewer reads save system calls on a large
// log; more than fit the processor's cache cost more than they save.
inline constexpr std::size_t kLogReadBlocks = 4;
// A log with this much left to read is read on helper threads, where its
// reader can (line_chunks.h): below it they cost more than they save.
inline constexpr std::uint64_t kLogParallelFrom = 8u << 20;
// At most this many helpers. On a busy hub's log, whose every line the scan
// must look into, four kept up with the reader's own work only just, and
// five took a tenth less time; each helper holds up to about 0.9 MB.
inline constexpr unsigned kLogMaxHelpers = 5;

// Up to 5 attempts 250 ms apart while the log is locked; any other failure,
// and the fifth locked attempt, are the failure on `path`, with the DOS code
// as exit code. `buffer` holds `capacity` bytes, at least one block.
[[nodiscard]] platform::Failure openLogWithRetry(LineReader& reader, std::string_view path, char* buffer,
                                                 std::size_t capacity, Reporter& reporter,
                                                 LineReader::Compression compression = LineReader::Compression::None);

// 0, or the DOS code with which the log at `path` does not open at this
// moment, tried once as each attempt of a run tries it.
[[nodiscard]] int logOpenFailure(std::string_view path);

// The short name of a log for the failure report.
[[nodiscard]] std::string logFileName(std::string_view path);
