// The part of a log that logrotate moved aside at its last rotation. With
// Debian's delaycompress the log just rotated is "<log>.1", left as it
// stands until the next rotation compresses it; without it the log is
// compressed at once, to "<log>.1.gz". Its lines come before the log's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "collect/line_reader.h"

struct RotatedLog {
  std::string path;
  std::string_view suffix;  // ".1" or ".1.gz"
  LineReader::Compression compression;
};

// "<log>.1" when it exists, else "<log>.1.gz" when that exists, found like
// every other file (any letter case, mapped drives); none otherwise.
[[nodiscard]] std::optional<RotatedLog> rotatedLogOf(std::string_view log);
