/*
 * Tells start and end lines apart by fixed columns; the two answers are independent, so one line
 * can be both.
 */
#include "collect/opus_line.h"

#include "collect/line_layout.h"

OpusLineKind classifyOpusLine(std::string_view line, const Settings& settings) {
  OpusLineKind kind;
  // The emptiness check must come first, as it guards the indexing.
  kind.start = !line.empty() && line[kYearlessMarkerAt] == settings.logs.opusStart &&
               upperTextAt(line, kYearlessTextAt, settings.logs.opusStartText);
  const std::string& endText = settings.logs.opusEndText;
  kind.end = column(line, kYearlessTextAt, kYearlessEndWordLength).size() == endText.size() &&
             upperTextAt(line, kYearlessTextAt, endText);
  return kind;
}
