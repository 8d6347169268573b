// The forms a chart is written in: the plain screen (.ASC, or .BBS on OPUS),
// the ANSI one (.ANS, .GBS), and with HTMLPATH the web page.
#pragma once

#include <cstdint>

enum class ChartVariant : std::uint8_t { kPlain = 0, kAnsi = 1, kWebPage = 2 };
