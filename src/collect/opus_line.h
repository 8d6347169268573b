// What an OPUS log line is to the session rule: a start line, an end line,
// both, or neither.
#pragma once

#include <string_view>

#include "config/settings.h"

struct OpusLineKind {
  bool start = false;
  bool end = false;
};

// Start lines are told by their marker character, taken as it is, and by the
// text at `kYearlessTextAt` on (`line_layout.h`); end lines by the four
// characters of the end word there alone, so only an end text of four
// characters can match a line that goes on past them.
[[nodiscard]] OpusLineKind classifyOpusLine(std::string_view line, const Settings& settings);
