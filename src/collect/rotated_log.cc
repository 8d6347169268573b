#include "collect/rotated_log.h"

#include "platform/file.h"

std::optional<RotatedLog> rotatedLogOf(std::string_view log) {
  // The plain one first: while logrotate compresses "<log>.1" both exist,
  // and only the plain one is whole.
  static constexpr struct {
    std::string_view suffix;
    LineReader::Compression compression;
  } kForms[] = {{".1", LineReader::Compression::None}, {".1.gz", LineReader::Compression::Gzip}};
  for (const auto& form : kForms) {
    std::string path(log);
    path += form.suffix;
    if (platform::fileExists(path)) return RotatedLog{path, form.suffix, form.compression};
  }
  return std::nullopt;
}
