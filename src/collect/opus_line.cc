#include "collect/opus_line.h"

#include "shell/text.h"

OpusLineKind classifyOpusLine(std::string_view line, const Settings& settings) {
  OpusLineKind kind;
  const std::string& startText = settings.opusStartText;
  kind.start = !line.empty() && line[0] == settings.opusStart &&
               upperCase(piece(line, 19, static_cast<int>(startText.size()))) == startText;
  kind.end = upperCase(piece(line, 19, 4)) == settings.opusEndText;
  return kind;
}
