#include "collect/opus_line.h"

#include "base/text.h"
#include "collect/session_count.h"

OpusLineKind classifyOpusLine(std::string_view line, const Settings& settings) {
  OpusLineKind kind;
  kind.start = !line.empty() && line[0] == settings.opusStart && upperTextAt(line, 19, settings.opusStartText);
  const std::string& endText = settings.opusEndText;
  kind.end = piece(line, 19, 4).size() == endText.size() && upperTextAt(line, 19, endText);
  return kind;
}
