/*
 * Opens a log through a LineReader, waiting while it is locked, or probes once whether it opens.
 * Both ways use one helper that turns the reader's result into 0 or a DOS code, so probe and run
 * tell the same code for the same result.
 */
#include "collect/log_open.h"

#include <vector>

#include "base/reporter.h"
#include "platform/clock.h"
#include "platform/exit_code.h"

namespace {
constexpr int kAttempts = 5;
constexpr int kPauseMs = 250;
constexpr std::size_t kShortNameLength = 12;

int openOnce(LineReader& reader, std::string_view path, char* buffer, std::size_t capacity,
             LineReader::Compression compression = LineReader::Compression::None) {
  const LineReader::Result opened = reader.open(path, kLogBufferSize, buffer, capacity, compression);
  return opened == LineReader::Result::Ok ? 0 : reader.dosCode(opened);
}

}  // namespace

platform::Failure openLogWithRetry(LineReader& reader, std::string_view path, char* buffer, std::size_t capacity,
                                   Reporter& reporter, LineReader::Compression compression) {
  std::uint16_t result = 0;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    result = static_cast<std::uint16_t>(openOnce(reader, path, buffer, capacity, compression));
    if (result == 0) return {};
    // Only a mailer that holds the log right now is worth waiting for.
    const int lowByte = result & 0xFF;
    // The low byte alone decides on a retry; the failure carries all 16 bits.
    if (lowByte != platform::exit_code::kSharingViolation && lowByte != platform::exit_code::kLockViolation) {
      return platform::failureOn(path, result);
    }
    reporter.status("File temporary locked, waiting");
    platform::delayMs(kPauseMs);
  }
  return platform::failureOn(path, result);
}

// The probe has its own reader and buffer, so it disturbs no pass under way.
int logOpenFailure(std::string_view path) {
  LineReader reader;
  std::vector<char> buffer(kLogBufferSize);
  int code = openOnce(reader, path, buffer.data(), buffer.size());
  reader.close();
  return code;
}

std::string logFileName(std::string_view path) {
  const std::size_t slash = path.find_last_of("\\/");
  // Without a separator the whole path is the name; a path ending in one gives an empty name.
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return std::string(name.substr(0, kShortNameLength));
}
